#pragma once
// What the screen holds, as the widget tree of its screen-space canvases: for each active root canvas
// (in drawing order) its active objects by name, with the text of each label and whether a group alpha
// or a zero scale hides it. Written beside each picture, so that a test reads which panels a picture shows
// without looking at pixels. Main thread only.
#include <nlohmann/json.hpp>

#include <string>

namespace Wobbly::ScreenTree
{

// {"canvases": [{"name": ..., "sortingOrder": ..., "root": node}]}, a node being
// {"name": ..., "text": ... (labels), "hidden": true (a group alpha or a scale of 0 above or on it),
//  "children": [...]}.
nlohmann::json Describe();
// The description as a file; false (logged) when it cannot be written.
bool Write(const std::string& path);
// The picture's tree file: "x.png" becomes "x.json".
std::string PathFor(const std::string& picture);

} // namespace Wobbly::ScreenTree
