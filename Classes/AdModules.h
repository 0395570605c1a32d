#pragma once
// The two ad networks' native modules, as far as the game uses them: one shows its icon
// view, the other shows or hides an inline ad view by handle. Each platform plugs in its own.

class IconAdModule {
public:
    virtual ~IconAdModule() = default;
    virtual void showIconView() = 0;
};

class InlineAdModule {
public:
    virtual ~InlineAdModule() = default;
    virtual void setAdViewVisible(int handle, bool visible) = 0;
};
