#!/usr/bin/env python3
"""The font subset's character set is read from the sources: what a text in a property list or
a C++ literal holds is in it, what only a comment or the code around the literals holds is not,
and a text file added later is read without being listed anywhere."""
import pathlib
import sys
import tempfile
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / 'tools' / 'websize'))
import charset  # noqa: E402

PLIST = '''<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>名字</key><string>牛肉饭</string>
  <key>talks</key><array><dict><key>text</key><string>你好！\n再见</string></dict></array>
  <key>price</key><integer>42</integer>
</dict></plist>
'''

CPP = r'''
// 注释里的字不画
/* 块注释：也不画 */
constexpr long kMillion = 1'000'000;
const char* a = "店长说：\"快来\"";
const char* b = u8"\u6e38\U0000620f";
const char* c = "\xe7\x8c\xab";  // one character, given as its UTF-8 bytes
const char* d = R"x(原始"字)符串)x";
char32_t e = U'鱼';
const char* f = "a // not a comment 汤";
'''


class CharsetTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.root = pathlib.Path(self.tmp.name)
        (self.root / 'Resources' / 'girlplist').mkdir(parents=True)
        (self.root / 'Resources' / 'girlplist' / '_girl00.plist').write_text(PLIST, encoding='utf-8')
        (self.root / 'Classes').mkdir()
        (self.root / 'Classes' / 'Sample.cpp').write_text(CPP, encoding='utf-8')

    def tearDown(self):
        self.tmp.cleanup()

    def test_literals_of_cpp_source(self):
        texts = charset.cpp_literals(CPP)
        self.assertIn('店长说："快来"', texts)
        self.assertIn('游戏', texts)
        self.assertIn('猫', texts)
        self.assertIn('原始"字)符串', texts)
        self.assertIn('鱼', texts)
        self.assertIn('a // not a comment 汤', texts)
        joined = ''.join(texts)
        for c in '注释里块也不':
            self.assertNotIn(c, joined, 'comments hold no shown text')
        self.assertNotIn('000', texts, 'a digit separator opens no literal')

    def test_characters_of_every_source(self):
        where = charset.shown_characters(self.root)
        for c in '名字牛肉饭你好！再见店长说快来游戏猫原始符串鱼汤':
            self.assertIn(c, where)
        self.assertEqual(where['牛'], 'Resources/girlplist/_girl00.plist')
        self.assertEqual(where['鱼'], 'Classes/Sample.cpp')
        for c in '0123456789,.%+-/: ABCxyz':
            self.assertIn(c, where, 'the formatting\'s digits and signs and Latin letters are always in')
        self.assertNotIn('\n', where)
        self.assertNotIn('注', where)

    def test_a_text_table_added_later_comes_along(self):
        table = self.root / 'Resources' / 'text' / 'en.plist'
        table.parent.mkdir()
        table.write_text(PLIST.replace('牛肉饭', 'Beef bowl – ½ price'), encoding='utf-8')
        where = charset.shown_characters(self.root)
        self.assertEqual(where['–'], 'Resources/text/en.plist')
        self.assertEqual(where['½'], 'Resources/text/en.plist')
        (self.root / 'Resources' / 'text' / 'fr.json').write_text('{"bowl": ["Bol de bœuf"]}', encoding='utf-8')
        self.assertEqual(charset.shown_characters(self.root)['œ'], 'Resources/text/fr.json')

    def test_a_broken_property_list_is_an_error(self):
        (self.root / 'Resources' / 'bad.plist').write_text('<plist><dict><key>a', encoding='utf-8')
        with self.assertRaisesRegex(ValueError, 'bad.plist'):
            charset.shown_characters(self.root)


if __name__ == '__main__':
    unittest.main()
