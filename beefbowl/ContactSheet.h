#pragma once
// A developer screen: pages of thumbnails of every picture and sheet frame of the resource
// pack, each with its name. A tap on the right half turns to the next page, on the left half
// back. Run it with `beefbowl --scene contactsheet` (a window, or headless with `shot`).
#include <string>
#include <vector>
#include "engine/Layer.h"
#include "engine/Scene.h"

class ContactSheet : public engine::Layer {
public:
    static engine::RefPtr<engine::Scene> createScene();
    bool init() override;
    int getPage() const { return page_; }
    int getPageCount() const;

private:
    struct Entry {
        bool frame;
        std::string name;
    };
    void showPage(int page);

    std::vector<Entry> entries_;
    int page_ = 0;
};
