#pragma once
// Leaf objects: pictures, movie clips, shapes and groups.
#include <string>
#include <string_view>

#include "ui/object.h"
#include "ui/ticker.h"

namespace ui {

class Image : public Object {
public:
    Image();
    // The picture's source in the package (informational; drawn as a placeholder).
    const std::string& source() const { return source_; }
    void setSource(std::string_view s);
    Color color() const { return color_; }
    void setColor(Color c);

private:
    std::string source_;
    Color color_;
};

// Plays its frames by itself while playing; advanced by the root's update.
class MovieClip : public Object {
public:
    MovieClip();
    ~MovieClip() override;
    bool playing() const { return playing_; }
    void setPlaying(bool p);
    int frameCount() const { return frameCount_; }
    void setFrameCount(int n);
    double frameRate() const { return frameRate_; }
    void setFrameRate(double fps);
    int frame() const { return frame_; }
    void setFrame(int f);
    const std::string& source() const { return source_; }
    void setSource(std::string_view s);

protected:
    void onDispose() override;

private:
    friend class MovieClipRunner;
    void advance(double dt);
    void updateTicking();

    bool playing_ = true;
    int frameCount_ = 1;
    double frameRate_ = 24;
    int frame_ = 0;
    double time_ = 0;
    std::string source_;
    std::shared_ptr<detail::Animated> runner_;
};

enum class GraphShape { Rect, Ellipse, Empty };

// A shape with a hit area (an Empty shape draws nothing and still takes touches).
class Graph : public Object {
public:
    Graph();
    GraphShape shape() const { return shape_; }
    void setShape(GraphShape s);
    Color color() const { return color_; }
    void setColor(Color c);
    bool hitTestLocal(Vec2 local) const override;

private:
    GraphShape shape_ = GraphShape::Rect;
    Color color_;
};

// A layout grouping only: never hit, draws nothing.
class Group : public Object {
public:
    Group();
    bool hitTestLocal(Vec2 local) const override;
};

}  // namespace ui
