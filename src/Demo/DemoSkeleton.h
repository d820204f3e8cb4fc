#pragma once
// The demo screen's cut-out figure: a skeleton read from its description file, drawn with its
// origin at the widget's position, playing the listed animations one after another, each blended
// into the next, in a loop:
//
//     <DemoSkeleton name="figure" file="skeletons/figure.xml" animations="wave;nod">
//       <position x="525" y="40"/>
//     </DemoSkeleton>
//
// The description is read at the first update, on the main thread, because bones may start
// particle effects, which only the main thread may do.
#include "GUI/Widget.h"

#include <memory>
#include <string>
#include <vector>

class Skeleton;

namespace Demo {

class DemoSkeleton : public GUI::Widget
{
public:
    DemoSkeleton(const std::string& name, const TiXmlElement* element);
    ~DemoSkeleton() override;

    void Update(float dt) override;
    void Draw() override;

private:
    void playNext();

    std::string file;
    std::vector<std::string> playlist;
    std::size_t next = 0;
    bool loaded = false;
    std::unique_ptr<Skeleton> skeleton;
};

} // namespace Demo
