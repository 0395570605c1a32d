#pragma once
// The game's own texts, each under its name, in Chinese and English. Master data and
// scenarios keep their texts in their files (the English ones under "en/" in the resource
// folders); everything the code itself writes on screen is here. "{}" stands for a value the
// code fills in, in order.
#include <initializer_list>
#include <string>
#include <string_view>

#include "Language.h"

struct Text {
    const char* zh;
    const char* en;
    const char* in(Language language) const { return language == Language::English ? en : zh; }
};

// The text in the running game's language, its "{}" filled with `values` in order.
std::string tr(const Text& text, std::initializer_list<std::string_view> values = {});
// The same for a language of one's choosing.
std::string tr(Language language, const Text& text, std::initializer_list<std::string_view> values = {});

namespace texts {

// Money and counts
inline constexpr Text kYen{"{}日元", "{} yen"};
inline constexpr Text kPeople{"{}人", "{}"};
inline constexpr Text kTimes{"{}次", "{}"};

// The shop floor (the price per customer also on each dish of the menu panel)
inline constexpr Text kUnitPrice{"顾客单价 / {}日元", "Per head / {} yen"};
inline constexpr Text kSeats{"店铺上限 {}/{}人", "Seats {}/{}"};
inline constexpr Text kGoal{"{}/{}人", "{}/{}"};
inline constexpr Text kSalaryTitle{"工资(　　　)", "Pay (      )"};
inline constexpr Text kSalaryTimes{"{}次", "×{}"};
inline constexpr Text kSalaryGot{"入手！", "collected!"};
inline constexpr Text kSalaryLimit{"※工资最多只能存9次\n请务必注意", "※You can save up to 9 pays.\nDon't let them pile up!"};
inline constexpr Text kTimeLeft{"剩余", "Time"};
inline constexpr Text kSeconds{"秒", "sec"};
inline constexpr Text kThoughts[] = {
    {"加油(心声)", "(Go go go!)"},
    {"哇(心声)", "(Whoa!)"},
    {"老婆在等着我呢(心声)", "(My wife is waiting!)"},
    {"努力努力(心声)", "(Work work work!)"},
    {"啊啊啊啊啊啊啊……(心声)", "(Aaaaaaaaah…)"},
    {"笑笑笑(心声)", "(Hahaha!)"},
    {"wwwwwwww(心声)", "(LOL LOL LOL)"},
};

// The tutorial
inline constexpr Text kTutorialFunds{"得到了\n「50,000日元」\n经营资金。", "You got\n\"50,000 yen\"\nto run the shop."};
inline constexpr Text kTutorialDone{
    "完成了教程，\n得到50,000日元经营资金\n以及500日元自己的钱！\n\n自己的钱可以用在手机老婆上！",
    "Tutorial complete!\nShop funds: 50,000 yen\nYour own money: 500 yen!\n\nSpend your own money\non your phone wife!"};

// The menu panel and its windows
inline constexpr Text kDevelopCost{"费用：{}日元", "Cost: {} yen"};
inline constexpr Text kSell{"出售", "Add to menu"};
inline constexpr Text kMakeCost{"金额:{}日元", "Cost: {} yen"};
inline constexpr Text kMadeCount{"做出的个数：{}", "Made: {}"};
inline constexpr Text kMadeLimit{"※制作的个数到达了极限", "※You can't make any more."};
inline constexpr Text kMake{"制作", "Make"};
inline constexpr Text kMakeTen{"+10个制作", "Make +10"};

// The footer's coupon window
inline constexpr Text kCouponTitle{"大家最喜欢的优惠券", "Fan-favourite coupon"};
inline constexpr Text kCouponHint{" 一定时间内大幅加快顾客的出现", "A rush of customers!"};
inline constexpr Text kCouponCount{"现在的所持数:{}个", "You have: {}"};
inline constexpr Text kCouponLimit{"※道具的最大所持数为9个。", "※Hold up to 9."};
inline constexpr Text kUse{"使用", "Use"};

// The quit dialog, the settings, the save notice, the reward video
inline constexpr Text kQuitQuestion{"要结束游戏吗？", "Quit the game?"};
inline constexpr Text kYes{"是", "Yes"};
inline constexpr Text kNo{"否", "No"};
inline constexpr Text kSettings{"设定", "Settings"};
inline constexpr Text kSaveFailedTitle{"游戏进度无法保存", "Your progress can't be saved"};
inline constexpr Text kSaveFailedHint{"请检查存储空间和存档文件夹的权限", "Check free space and folder permissions"};
inline constexpr Text kRewardVideo{"奖励视频", "Reward video"};

// The history: tabs, the customer book, the stories, the shop looks
inline constexpr Text kTabCustomers{"顾客", "Faces"};
inline constexpr Text kTabStories{"事件", "Tales"};
inline constexpr Text kTabStore{"店铺", "Shop"};
inline constexpr Text kCustomerList{"顾客一览", "All customers"};
inline constexpr Text kNotMetYet{"还没有遇见过", "Not met yet"};
inline constexpr Text kNotMetHint{"再稍微增加可以点的菜品或许就会到店里来了！", "Add more dishes and they may drop in!"};
inline constexpr Text kStoryChapters{"剧情", "Story"};
inline constexpr Text kStoryIncidents{"突发事件", "Incidents"};
inline constexpr Text kStoreSites{"选址", "Location"};
inline constexpr Text kStoreLooks{"装修", "Makeover"};
inline constexpr Text kStoreLockedTitle{"还不能重新装修", "Not yet!"};
inline constexpr Text kStoreLockedHint{"再稍微增加可以点的菜品\n或许就能装修了！", "Add a few more dishes\nand you can redo the shop!"};
inline constexpr Text kStoryTitles[] = {
    {"打工第一天 前篇", "First Day, Part 1"},
    {"打工第一天 后篇", "First Day, Part 2"},
    {"开发圆葱牛肉饭", "New: Onion Beef Bowl"},
    {"开发芝士牛肉饭", "New: Cheesy Beef Bowl"},
    {"开发猪肉饭", "New: Pork Bowl"},
    {"开发套餐菜单", "New: Set Meals"},
    {"开发咖喱饭", "New: Curry Rice"},
    {"开发生蛋盖饭", "New: Raw Egg Bowl"},
    {"开发烤鲑鱼", "New: Grilled Salmon"},
    {"开发牛肉寿喜锅套餐", "New: Sukiyaki Set"},
    {"开发铁板汉堡包肉套餐", "New: Sizzling Steak Set"},
    {"投诉-工地大叔", "Complaint: Builder Guy"},
    {"投诉-工地老哥", "Complaint: Builder Bro"},
    {"投诉-优雅社会人", "Complaint: Classy Worker"},
    {"投诉-严肃认真社会人", "Complaint: Serious Worker"},
    {"投诉-超浓妆女白领", "Complaint: Office Diva"},
    {"投诉-花心小哥", "Complaint: Playboy"},
    {"投诉-高中男生", "Complaint: School Boy"},
    {"投诉-高中生辣妹", "Complaint: Gyaru Student"},
    {"投诉-大叔", "Complaint: Uncle"},
    {"投诉-大婶", "Complaint: Auntie"},
    {"投诉-老爷爷", "Complaint: Grandpa"},
    {"投诉-老奶奶", "Complaint: Granny"},
    {"强盗", "Robbery"},
    {"罢工", "Strike"},
};

// The statistics
inline constexpr Text kStatus{"状态", "Stats"};
inline constexpr Text kStatCaptions[] = {
    {"接待的客人", "Customers served"}, {"遭遇的投诉数", "Complaints"},     {"店铺最高营业额", "Best takings"},
    {"店铺累计营业额", "Total takings"}, {"合计工资", "Total salary"},     {"打工开始时间", "Started work"},
};

// The phone wife, her book, the presents
inline constexpr Text kAffection{"亲密度", "Love"};
inline constexpr Text kGirlBook{"老婆们的情报", "Wife profiles"};
inline constexpr Text kPresentPrice{"金额 : {}日元", "Price: {} yen"};
inline constexpr Text kPresentGain{"与老婆的亲密度提升+{}。", "Her love for you +{}."};
inline constexpr Text kGive{"赠送", "Give"};

}  // namespace texts
