// The opening picture story and the tutorial windows: drawings with a sentence or two.
#include <cmath>

#include "Dishes.h"
#include "Girls.h"
#include "Palette.h"
#include "People.h"
#include "Recipes.h"
#include "Scenes.h"
#include "Widgets.h"

namespace assetgen {

namespace {

// Forty-eight wedges, 7.5 degrees apart, with their points 220 from the centre. At the outer
// radius of 900 a wedge is 0.06 * 900 = 54 wide and the gap to the next about 64, so rays and
// background are nearly even there.
void speedLines(const Canvas& c, double cx, double cy, const Rgb& col) {
    cairo_t* cr = c.cr();
    for (int i = 0; i < 48; ++i) {
        double a = i * M_PI / 24;
        cairo_move_to(cr, cx + std::cos(a) * 220, cy + std::sin(a) * 220);
        cairo_line_to(cr, cx + std::cos(a + 0.03) * 900, cy + std::sin(a + 0.03) * 900);
        cairo_line_to(cr, cx + std::cos(a - 0.03) * 900, cy + std::sin(a - 0.03) * 900);
        cairo_close_path(cr);
        c.set(col, 0.5);
        cairo_fill(cr);
    }
}

// Where a story page puts its parts (from the top of the 640 x 1136 page). The bottom band is
// the page's control bar: the game's white SKIP label stands on a plate at its top right
// (the label's bottom right corner is 130 above the page's bottom right), the tap hint's pill
// in its lower middle.
namespace pageLayout {
constexpr double dotsY = 50;
// The drawing ends at 780, the caption runs from 790 to 940 and the band starts at 948, so a
// change to one of these heights has to be carried down through the others.
constexpr double artTop = 80, artHeight = 700;
constexpr double artShift = -30;  // the drawings were laid out for a frame 30 lower
constexpr double captionTop = 790, captionHeight = 150;
constexpr double bandTop = 948;
constexpr double skipLeft = 504, skipTop = 958, skipRight = 636, skipBottom = 1014;
constexpr double skipArrowsX = 534;  // left of the word, which ends 18 short of the page's edge
// The pill spans 1036 to 1096. On a 640 page it runs from x = 130 to 510 and so reaches under the
// skip plate, which starts at 504; just the 22 between the plate's bottom at 1014 and the pill's
// top keep them apart.
constexpr double hintY = 1066, hintWidth = 380, hintHeight = 60;
}  // namespace pageLayout

// The white SKIP with its thin black outline reads on its near-black plate, whatever is around.
void skipPlate(const Canvas& c) {
    using namespace pageLayout;
    cairo_t* cr = c.cr();
    // The coordinates are absolute, so the canvas must be a full page with its origin at the top
    // left. A radius of half the height gives the 132 x 56 plate round ends.
    roundRect(cr, skipLeft, skipTop, skipRight - skipLeft, skipBottom - skipTop, (skipBottom - skipTop) / 2);
    fillOutline(cr, Rgb(34, 22, 16), 3, pal::woodLight);
    const double midY = (skipTop + skipBottom) / 2;
    for (int i = 0; i < 2; ++i) {
        // The two arrowheads start at 522 and 535 and are 11 wide, so the pair is centred on 534
        // with 2 between them. Both are collected in one path and filled together after the loop.
        const double x = skipArrowsX - 12 + i * 13;
        cairo_move_to(cr, x, midY - 9);
        cairo_line_to(cr, x + 11, midY);
        cairo_line_to(cr, x, midY + 9);
        cairo_close_path(cr);
    }
    c.set(pal::orange);
    cairo_fill(cr);
}

// Dark planks, on which the cream pill stands out.
void bottomBand(const Canvas& c) {
    using namespace pageLayout;
    cairo_t* cr = c.cr();
    woodPlanks(c, 0, bandTop, c.width(), c.height() - bandTop, 46, false, Rgb(72, 46, 30));
    // A darker edge covers the top of the planks, and the skip plate comes last because it stands
    // on them.
    cairo_rectangle(cr, 0, bandTop, c.width(), 6);
    c.set(pal::woodDark);
    cairo_fill(cr);
    skipPlate(c);
}

// Builds an ordinary story page from back to front: paper, the drawing in its frame, the caption
// and the control bar. The drawing is passed in as a function because it has to run in the middle,
// while the clip and the shift are in force.
void page(const Canvas& c, int n, const std::string& caption, const std::function<void()>& art) {
    using namespace pageLayout;
    cairo_t* cr = c.cr();
    double w = c.width();
    cairo_rectangle(cr, 0, 0, w, c.height());
    c.set(pal::paper);
    cairo_fill(cr);
    // Thirty stripes, 40 from one to the next, reach 1200 and so cover the full 1136 of the page.
    for (int i = 0; i < 30; ++i) {
        cairo_rectangle(cr, 0, i * 40, w, 20);
        c.set(pal::white, 0.18);
        cairo_fill(cr);
    }
    cairo_save(cr);
    roundRect(cr, 40, artTop, w - 80, artHeight, 24);
    cairo_clip(cr);
    // The clip is set before the shift, so the frame stays at 80 to 780 while the drawing moves up
    // by 30. In the drawing's own coordinates the visible part is therefore 110 to 810, and a
    // floor line at 620 appears at 590.
    cairo_translate(cr, 0, artShift);
    art();
    cairo_restore(cr);
    // Clipping used up the path, so the frame is built again. It is stroked after the restore, so
    // its outer half isn't cut off and it covers the edge of the clipped drawing.
    roundRect(cr, 40, artTop, w - 80, artHeight, 24);
    c.set(pal::outline);
    cairo_set_line_width(cr, 8);
    cairo_stroke(cr);
    panel(c, 40, captionTop, w - 80, captionHeight, 24, pal::cream);
    bodyText(c, caption, w / 2, captionTop + captionHeight / 2, 34, w - 140, pal::ink, Align::Center);
    bottomBand(c);
    // One dot for each of the eleven story pages, spread from 100 left to 100 right of the middle.
    // Flash pages have no dots but are counted, so page 2 lights the third dot though the page
    // before it showed none.
    for (int i = 0; i < 11; ++i) {
        ellipse(cr, w / 2 - 100 + i * 20, dotsY, i == n ? 8 : 5, i == n ? 8 : 5);
        c.set(i == n ? pal::orange : pal::greyLight);
        cairo_fill(cr);
    }
}

// A page with a single loud line and no caption or frame. The white oval is painted over the rays
// and forms a calm ground for the text, which takes a darker tone of the page's own colour.
void flashPage(const Canvas& c, const std::string& text, const Rgb& col) {
    cairo_t* cr = c.cr();
    cairo_rectangle(cr, 0, 0, c.width(), c.height());
    c.set(col);
    cairo_fill(cr);
    speedLines(c, c.width() / 2, c.height() / 2, pal::white);
    ellipse(cr, c.width() / 2, c.height() / 2, 260, 200);
    c.set(pal::white);
    cairo_fill(cr);
    TextStyle t;
    t.size = 80;
    t.colour = col.darker(0.3);
    t.outline = 6;
    t.outlineColour = pal::white;
    // The limit equals the full width of the oval, 2 * 260, so longer wording breaks into lines
    // instead of running out over the rays.
    t.maxWidth = 520;
    c.text(text, c.width() / 2, c.height() / 2, t);
    skipPlate(c);  // a flash page shows no tap hint: its rays fill the page to the bottom
}

// A plain indoor background. The floor runs from 620 to 820 because a page shows the drawing down
// to 810 in these coordinates; a shorter floor would leave a bare strip above the frame's lower
// edge.
void room(const Canvas& c, const Rgb& wall) {
    cairo_t* cr = c.cr();
    cairo_rectangle(cr, 0, 0, c.width(), 620);
    c.set(wall);
    cairo_fill(cr);
    woodPlanks(c, 0, 620, c.width(), 200, 40, false, pal::woodLight);
}

// Takes just a height and derives the width at 180 to 260, so people keep their proportions at any
// size: a height of 520 gives a width of 360.
void mini(const Canvas& c, const Person& p, Face f, double x, double y, double h) {
    drawPerson(c, p, f, x, y, h * 180 / 260, h);
}

// The game puts a tutorial picture's centre 100 above the screen's middle and its OK button
// 110 left of and 120 below the middle: in the picture, 110 left of and 220 below its centre.
constexpr double kOkLeftOfCentre = 110, kOkBelowCentre = 220, kOkW = 200, kOkH = 72;

// A tutorial window: numbered heading, the drawing, the explanation under it, and at the bottom
// the bay the OK button stands in, with the ten steps as dots beside it where there is room.
void tutorialWindow(const Canvas& c, double panelW, double panelH, int n, const std::string& heading,
                    const std::string& text,
                    const std::function<void(double x, double y, double w, double h)>& art) {
    // Just the goal window, with its 352 wide panel, falls under this limit among the windows that
    // pass their own panel size. It gets a smaller heading, a taller drawing and text over the
    // drawing's full width.
    const bool narrow = panelW < 400;
    cairo_t* cr = c.cr();
    panel(c, 4, 4, panelW - 8, panelH - 8, 28, pal::cream, pal::outline, 5);
    ribbon(c, 20, 18, panelW - 40, 56, pal::orange);
    title(c, c.tr("教程 ", "Step ") + std::to_string(n + 1) + "/10  " + heading, panelW / 2, 46, narrow ? 24 : 28);
    // The button's place is reckoned from the centre of the picture, not of the panel, because the
    // game positions it against the picture. For the goal window the panel is narrower than what
    // it is drawn on, and using panelW here would put the bay in the wrong place.
    const double okX = c.width() / 2 - kOkLeftOfCentre, okY = c.height() / 2 + kOkBelowCentre;
    // The bay leaves 12 above and below the button, 96 in all.
    const double bayTop = okY - kOkH / 2 - 12, bayBottom = okY + kOkH / 2 + 12;
    roundRect(cr, 18, bayTop, panelW - 36, bayBottom - bayTop, 18);
    c.set(pal::cream.darker(0.1));
    cairo_fill(cr);
    const double dotsLeft = okX + kOkW / 2 + 24, dotsRight = panelW - 40;
    // With a full-width panel of 600 the button is centred at 190, the dots run from 314 to 560
    // and stand about 27 apart. The same picture with the 352 panel would give 314 to 312, so the
    // row is left out.
    if (dotsRight - dotsLeft >= 150)
        for (int i = 0; i < 10; ++i) {
            ellipse(cr, dotsLeft + (dotsRight - dotsLeft) * i / 9, okY, i == n ? 8 : 5, i == n ? 8 : 5);
            // Orange marks the current step, brown the steps already done and grey those to come.
            c.set(i == n ? pal::orange : i < n ? pal::woodLight : pal::greyLight);
            cairo_fill(cr);
        }
    const double ax = 24, ay = 88, aw = panelW - 48, ah = narrow ? 220 : 196;
    roundRect(cr, ax, ay, aw, ah, 18);
    fillOutline(cr, Rgb(222, 238, 250), 3, pal::woodLight);
    // The frame is filled and outlined first, then the same shape serves as the clip, so a figure
    // taller than the frame is cut off at its lower edge instead of running into the text.
    cairo_save(cr);
    roundRect(cr, ax, ay, aw, ah, 18);
    cairo_clip(cr);
    // Unlike page(), no shift is applied: the drawing gets the frame's rectangle in picture
    // coordinates and has to place its parts relative to it.
    art(ax, ay, aw, ah);
    cairo_restore(cr);
    // Seventeen characters to a wide line: the longer explanations take three lines, so each
    // line can end at a pause.
    const double textSize = 26, textW = narrow ? aw : textSize * 17.5;
    // The text block is centred between the drawing and the bay, and across the frame, while its
    // lines are left-aligned within it. In a wide window the block is 26 * 17.5 = 455 wide.
    bodyText(c, text, ax + (aw - textW) / 2, (ay + ah + bayTop) / 2, textSize, textW, pal::ink, Align::Left);
}

// The last window explains the goal board, which the tutorial lifts above it on the right of
// the screen; its panel keeps to the picture's left part so the board stays in view.
constexpr int kGoalWindow = 9;
// The width must stay under the 400 at which tutorialWindow changes to its narrow layout. The
// window number above counts from zero, so 9 is the step headed 10/10.
constexpr double kGoalPanelWidth = 352, kGoalPanelHeight = 608;

// A stand-in for one of the header's labels: white on a dark pill sized to the words.
void fakeLabel(const Canvas& c, const std::string& s, double cx, double cy, double size) {
    TextStyle t;
    t.size = size;
    t.colour = pal::white;
    // The same style is used to measure and to draw, so the pill fits the words in either
    // language. At size 26 it leaves about 18 on both sides and is 46.8 high, with a radius of
    // half that for round ends.
    const double w = c.measure(s, t).first + size * 1.4;
    roundRect(c.cr(), cx - w / 2, cy - size * 0.9, w, size * 1.8, size * 0.9);
    c.set(pal::ink, 0.85);
    cairo_fill(c.cr());
    c.text(s, cx, cy, t);
}

}  // namespace

// Registers the story pages, the tap hint laid over them and the tutorial pictures. File numbers
// count from zero and index the tables inside the functions directly, so a new picture needs a
// table entry as well as its drawing.
void addStoryRecipes(Recipes& r) {
    r.add(R"(opening/op_(\d\d)\.png)", [](const Canvas& c, const Match& m) {
        int n = m.number(1);
        cairo_t* cr = c.cr();
        Person hero = storyCast("hero");
        // These changes are made to a local copy: before he is hired the hero wears a blue hoodie
        // and no hat. Page 10 asks storyCast for him again and so shows him as the cast defines
        // him.
        hero.hat = Hat::None;
        hero.outfit = Outfit::Hoodie;
        hero.top = pal::blue;
        Person manager = storyCast("manager");
        double w = c.width();
        // The flash pages return here, before any caption or frame is drawn, so the art switch
        // below has no cases for them.
        switch (n) {
            case 1: flashPage(c, c.tr("咕噜噜～", "Grrrowl..."), pal::orange); return;
            case 3: flashPage(c, c.tr("招聘打工！\n包员工餐！", "Now hiring!\nFree meals!"), pal::red); return;
            case 5: flashPage(c, c.tr("录用！", "Hired!"), pal::green); return;
            default: break;
        }
        // The function refers to the locals around it, which is fine because page() runs it before
        // returning; it must not be kept for later. Its coordinates are those before page() moves
        // the drawing up by 30.
        auto art = [&]() {
            switch (n) {
                case 0:
                    room(c, Rgb(200, 210, 230));
                    mini(c, hero, Face::Sad, 180, 260, 460);
                    roundRect(cr, 420, 520, 110, 80, 10);
                    fillOutline(cr, pal::woodDark, 4, pal::outline);
                    title(c, c.tr("0日元", "0 yen"), 475, 560, 26, pal::white, pal::ink);
                    break;
                case 2:
                    // The sky is asked for at the full page height although less is seen; the
                    // frame's clip trims it.
                    drawSky(c, Sky::Day, 0, 0, w, 1136);
                    drawStreet(c, 1, w, 520, 820);
                    drawShopFront(c, 150, 220, 340, 420, false);
                    roundRect(cr, 470, 380, 110, 150, 6);
                    fillOutline(cr, pal::white, 3, pal::outline);
                    bodyText(c, c.tr("招聘\n打工", "Now\nhiring"), 525, 455, 28, 90, pal::red, Align::Center);
                    mini(c, hero, Face::Surprised, 60, 500, 300);
                    break;
                case 4:
                    room(c, pal::cream);
                    mini(c, manager, Face::Happy, 60, 200, 520);
                    mini(c, hero, Face::Surprised, 340, 300, 420);
                    sparkle(c, 520, 260, 30, pal::yellow);
                    break;
                case 6: {
                    drawInterior(c, 0, false);
                    // A height of 300 gives a width of about 208, while the customers stand 170
                    // apart, so they overlap by some 38 like people sitting close together.
                    for (int i = 0; i < 3; ++i) mini(c, customer(i * 3), Face::Happy, 60 + i * 170, 330, 300);
                    for (int i = 0; i < 3; ++i) coin(c, 130 + i * 170, 300, 24);
                    // The finger comes after the customers and coins so that it lies on top of
                    // them.
                    finger(c, 400, 460, 1.2);
                    break;
                }
                case 7:
                    room(c, Rgb(255, 236, 200));
                    // Two rows of three: the remainder picks the column and the quotient the row,
                    // so dish 4 is at (320, 500).
                    for (int i = 0; i < 6; ++i) drawDish(c, i, 140 + (i % 3) * 180, 300 + (i / 3) * 200, 150);
                    title(c, c.tr("新菜单！", "New dishes!"), w / 2, 180, 56, pal::orange);
                    break;
                case 8: {
                    room(c, pal::pinkLight);
                    roundRect(cr, 190, 180, 260, 460, 36);
                    fillOutline(cr, pal::ink, 6, pal::outline);
                    // The screen is 16 narrower than the phone's body on both sides, which leaves
                    // a dark rim.
                    roundRect(cr, 206, 210, 228, 390, 14);
                    c.set(pal::white);
                    cairo_fill(cr);
                    cairo_save(cr);
                    // Filling the white screen used up its path, so it is built again as a clip.
                    // The girl then can't spill over the phone's rim, and the restore lifts the
                    // clip before the hearts, which float outside the phone.
                    roundRect(cr, 206, 210, 228, 390, 14);
                    cairo_clip(cr);
                    drawGirl(c, 0, 5, 206, 240, 228, 300);
                    cairo_restore(cr);
                    for (int i = 0; i < 5; ++i) {
                        // The hearts stand 100 apart and alternate between 160 and 220 in height,
                        // which makes a loose zigzag.
                        heartPath(cr, 120 + i * 100, 160 + (i % 2) * 60, 50);
                        c.set(pal::pink);
                        cairo_fill(cr);
                    }
                    break;
                }
                case 9: case 10: {
                    // Two pages share one street: page 9 shows it in the evening with the hero in
                    // his hoodie, page 10 by day with the title and the hero as the cast defines
                    // him.
                    drawSky(c, n == 9 ? Sky::Evening : Sky::Day, 0, 0, w, 1136);
                    drawStreet(c, 0, w, 560, 820);
                    drawShopFront(c, 120, 200, 400, 460, n == 9);
                    if (n == 10) {
                        title(c, c.tr("牛肉饭的日子", "Beef Bowl Days"), w / 2, 120 + 40, 64, pal::orange);
                        mini(c, storyCast("hero"), Face::Happy, 230, 470, 330);
                    } else {
                        mini(c, hero, Face::Neutral, 420, 470, 320);
                    }
                    break;
                }
                default:
                    break;
            }
        };
        // Each page's caption in Chinese and in English; the flash pages have none.
        const char* captions[11][2] = {
            {"我，二十岁。\n钱包里……一分钱也没有。", "Me, twenty years old.\nMy wallet? Totally empty."},
            {"", ""},
            {"饿着肚子走在街上，\n看到了一家牛肉饭店。", "Wandering the streets, starving,\nI found a beef-bowl shop."},
            {"", ""},
            {"店长：「你看起来很有干劲嘛！\n明天就来上班吧！」", "Manager: \"You look keen!\nStart tomorrow!\""},
            {"", ""},
            {"顾客进店坐下后，\n用手指划过他们的头就能收钱。", "Once customers sit down, swipe\nover their heads to get paid."},
            {"赚来的钱可以开发新菜单，\n店铺也会越来越大！", "Spend the takings on new dishes\nand watch the shop grow!"},
            {"领到的工资……\n还能给手机里的老婆买礼物？！", "And my pay... buys presents\nfor my wife on my phone?!"},
            {"就这样，\n我的牛肉饭打工生活开始了——", "And so began my life\nat the beef-bowl counter..."},
            {"牛肉饭的日子\n打工第一天，开始！", "Beef Bowl Days\nDay one: let's go!"},
        };
        // The captions are looked up by page number, which is why the flash pages keep empty
        // entries: without them the later captions would slip to the wrong page. The table has
        // eleven rows, so n must be 0 to 10.
        page(c, n, c.tr(captions[n][0], captions[n][1]), art);
    });
    // A whole page, transparent but for the pill on the page's control bar.
    r.add(R"(opening/op_touch\.png)", [](const Canvas& c, const Match&) {
        using namespace pageLayout;
        double w = c.width();
        // The position comes from the same constants as the page's band, so the pill lands on the
        // band when this picture is laid over a page of the same size.
        roundRect(c.cr(), (w - hintWidth) / 2, hintY - hintHeight / 2, hintWidth, hintHeight, hintHeight / 2);
        fillOutline(c.cr(), pal::cream, 4, pal::orange);
        TextStyle t;
        t.size = 28;
        t.colour = pal::ink;
        c.text(c.tr("点击画面继续 ▶", "Tap to continue ▶"), w / 2, hintY, t);
    });
    r.add(R"(tutorial/tutorial_y_00\.png)", [](const Canvas& c, const Match&) {
        // The scale fits 110 units of finger into the height less 3 at the top and at the bottom;
        // a picture 116 high gives a scale of 1.
        finger(c, c.width() / 2, c.height() - 3, (c.height() - 6) / 110.0);
    });
    r.add(R"(tutorial/tutorial_w_(\d\d)\.png)", [](const Canvas& c, const Match& m) {
        int n = m.number(1);
        cairo_t* cr = c.cr();
        // The two Chinese texts come before the two English ones, so an entry must keep this order
        // for the c.tr calls below to pair them rightly.
        struct Step {
            const char* heading;
            const char* text;
            const char* englishHeading;
            const char* english;
        };
        const Step steps[10] = {
            {"开发菜品", "点击左下的「菜单」打开菜单面板，再点击卷帘门，开发第一道菜「牛肉饭」吧！", "New dish",
             "Tap Menu at the bottom left, then tap the shutter to cook up your first dish: the Beef Bowl!"},
            {"开始营业", "第一道菜开发好了！\n拉起卷帘门，开始营业吧！", "Open up",
             "Your first dish is ready!\nRoll up the shutter: we're open!"},
            {"收钱", "顾客坐下后，用手指划过顾客的头部，就能收到钱！", "Get paid",
             "When customers sit, swipe a finger over their heads for cash!"},
            {"店铺资金", "右上角显示的是店铺的资金。开发和制作菜品都要用到它。", "Shop funds",
             "Top right: the shop's money. You need it to invent dishes and make them."},
            {"店铺上限", "这里是店里的顾客数和上限。客满时，新的顾客就进不来了。", "Seats",
             "Customers in the shop, and seats. When it's full, nobody else gets in."},
            {"洗碗", "点击下方的「洗碗」按钮洗盘子。每洗30个，就会有一位新顾客来店！", "Wash up",
             "Tap Wash to do the dishes. Every 30 plates brings a new customer!"},
            {"制作菜品", "在菜单面板点击「＋」制作菜品。做得越多，顾客单价越高！", "Cook more",
             "Tap + on the menu panel to make a dish. The more you make, the more each customer pays!"},
            {"新的顾客", "有一位新顾客来了！\n收钱看看，金额是不是变多了？", "New face",
             "A new customer is here!\nCollect and see: did you get more?"},
            {"顾客单价", "这是每位顾客付的钱。所有菜品的单价加起来就是顾客单价！", "Per customer",
             "This is what each customer pays: the prices of all your dishes added up!"},
            {"目标与工资", "接待的顾客达到目标人数就能领工资！工资可以给手机老婆买礼物哦。", "Goals & pay",
             "Serve enough customers to hit the goal and get paid! Spend it on your phone wife."},
        };
        // The other windows use the whole picture as their panel; the goal window leaves the right
        // part of its picture empty.
        const double panelW = n == kGoalWindow ? kGoalPanelWidth : c.width();
        const double panelH = n == kGoalWindow ? kGoalPanelHeight : c.height();
        tutorialWindow(c, panelW, panelH, n, c.tr(steps[n].heading, steps[n].englishHeading),
                       c.tr(steps[n].text, steps[n].english),
                       [&](double x, double y, double w, double h) {
            // From here w and h are the size of the drawing's frame, not of the picture, and the
            // parts are set out round its centre. The frame is 196 high in the wide windows and
            // 220 in the narrow one.
            double cx = x + w / 2, cy = y + h / 2;
            switch (n) {
                case 0: {
                    cairo_rectangle(cr, x, cy - 40, w, 80);
                    fillOutline(cr, Rgb(110, 114, 124), 3, pal::outline);
                    // Five slats of 9, set 15 apart, run from cy - 36 to cy + 33 and so stay
                    // within the 80 high shutter.
                    for (int i = 0; i < 5; ++i) {
                        cairo_rectangle(cr, x, cy - 36 + i * 15, w, 9);
                        c.set(Rgb(190, 196, 204));
                        cairo_fill(cr);
                    }
                    finger(c, cx + 20, cy + 10, 0.9);
                    title(c, c.tr("？", "?"), cx - 50, cy, 40, pal::yellow, pal::ink);
                    break;
                }
                case 1:
                    drawShopFront(c, cx - 120, y + 20, 240, h - 30, false);
                    break;
                case 2:
                    // The customer reaches y + 230 while the frame ends at y + 196, so the clip
                    // cuts off the legs and the head stays large enough to show the gesture.
                    drawPerson(c, customer(13), Face::Happy, cx - 70, y + 30, 140, 200);
                    coin(c, cx + 60, y + 36, 22);
                    // The orange curve is the finger's path across the head, and the finger is
                    // drawn at its right end, where the swipe finishes.
                    cairo_move_to(cr, cx - 130, y + 80);
                    cairo_curve_to(cr, cx - 40, y + 50, cx + 40, y + 50, cx + 130, y + 80);
                    c.set(pal::orange);
                    cairo_set_line_width(cr, 6);
                    cairo_stroke(cr);
                    finger(c, cx + 140, y + 120, 0.7);
                    break;
                case 3:
                    fakeLabel(c, c.tr("50,000日元", "50,000 yen"), cx, cy - 40, 26);
                    coin(c, cx - 40, cy + 44, 30);
                    coin(c, cx + 10, cy + 54, 30);
                    coin(c, cx + 50, cy + 34, 30);
                    break;
                case 4:
                    fakeLabel(c, c.tr("店铺上限 10/10人", "Seats 10/10"), cx, cy - 44, 24);
                    panel(c, cx - 80, cy, 160, 60, 14, pal::red);
                    title(c, c.tr("客满啦！", "Full!"), cx, cy + 26, 26, pal::yellow, pal::redDark);
                    break;
                case 5:
                    ellipse(cr, cx, cy + 50, 70, 26);
                    fillOutline(cr, pal::white, 4, pal::outline);
                    // The bubbles are 25 apart and take turns at 10 and 40 above the centre, over
                    // the plate.
                    for (int i = 0; i < 5; ++i) {
                        ellipse(cr, cx - 50 + i * 25, cy - 10 - (i % 2) * 30, 14, 14);
                        fillOutline(cr, Rgb(210, 240, 255), 2.5, pal::blue);
                    }
                    title(c, "×30", cx, y + 40, 36, pal::orange);
                    break;
                case 6:
                    // The dishes step 80 to the right and 12 up, so the row climbs towards the
                    // plus badge.
                    for (int i = 0; i < 3; ++i) drawDish(c, 0, cx - 110 + i * 80, cy + 36 - i * 12, 120);
                    badge(c, cx + 130, cy - 30, 34, pal::orange);
                    title(c, c.tr("＋", "+"), cx + 130, cy - 32, 40);
                    break;
                case 7: {
                    cairo_rectangle(cr, cx - 120, y + 40, 240, h - 60);
                    fillOutline(cr, Rgb(200, 230, 245), 4, pal::woodDark);
                    // The doorway is painted first and the customer in front of it. The figure
                    // reaches y + 246, below the frame, and is cut off there.
                    drawPerson(c, customer(12), Face::Happy, cx - 60, y + 56, 120, 190);
                    title(c, c.tr("欢迎光临！", "Welcome!"), cx, y + 36, 26, pal::white, pal::red);
                    break;
                }
                case 8:
                    fakeLabel(c, c.tr("顾客单价 / 10日元", "Per customer / 10 yen"), cx, cy - 44, 24);
                    // Two dishes with a plus between them show the price per customer as a sum
                    // over the dishes.
                    drawDish(c, 0, cx - 45, cy + 50, 80);
                    title(c, c.tr("＋", "+"), cx, cy + 50, 30, pal::orange);
                    drawDish(c, 1, cx + 50, cy + 50, 80);
                    break;
                case 9: {
                    ellipse(cr, cx, cy - 30, 60, 60);
                    c.set(pal::greyLight);
                    cairo_set_line_width(cr, 16);
                    cairo_stroke(cr);
                    cairo_new_sub_path(cr);
                    // The arc starts at the top and runs clockwise to the left, 270 degrees, so
                    // the goal looks three quarters reached. The line width of 16 is still set
                    // from the grey ring, so the orange covers it exactly.
                    cairo_arc(cr, cx, cy - 30, 60, -M_PI / 2, M_PI);
                    c.set(pal::orange);
                    cairo_stroke(cr);
                    title(c, c.tr("目标", "GOAL"), cx, cy - 30, 26, pal::red, pal::white);
                    coin(c, cx - 40, cy + 90, 22);
                    heartPath(cr, cx + 40, cy + 90, 50);
                    fillOutline(cr, pal::pink, 3, pal::outline);
                    break;
                }
                default:
                    break;
            }
        });
    });
}

}  // namespace assetgen
