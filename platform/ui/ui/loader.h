#pragma once
// A loader shows a package item (image or component) given by URL. The
// content comes from a factory hook set by the package layer; without one (or
// when it yields nothing) the loader just keeps the URL. The content is the
// loader's only child; the loader is hit by its own bounds.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "ui/component.h"
#include "ui/text.h"

namespace ui {

enum class LoaderFill { None, Scale, ScaleFree };

class Loader : public Component {
public:
    using ContentFactory = std::function<std::shared_ptr<Object>(std::string_view url)>;
    static void setContentFactory(ContentFactory factory);
    static const ContentFactory& contentFactory();

    Loader();

    const std::string& url() const { return url_; }
    // Replaces (and disposes) the previous content. The same URL again does nothing.
    void setUrl(std::string_view url);
    std::shared_ptr<Object> content() const { return content_.lock(); }

    HAlign align() const { return align_; }
    VAlign verticalAlign() const { return valign_; }
    void setAlign(HAlign h, VAlign v);
    LoaderFill fill() const { return fill_; }
    void setFill(LoaderFill f);

    // Places the content by alignment and fill.
    void layoutContent();

protected:
    void onSizeChanged() override;

private:
    std::string url_;
    std::weak_ptr<Object> content_;
    HAlign align_ = HAlign::Left;
    VAlign valign_ = VAlign::Top;
    LoaderFill fill_ = LoaderFill::None;
};

}  // namespace ui
