#include "engine/ui/LayoutGroup.h"

#include "engine/core/Object.h"
#include "engine/reflect/Fields.h"
#include "engine/ui/RectTransform.h"

#include <vector>

namespace engine {

namespace {

// The two axes of a vec2 as "along the line" and "across it".
struct Axes {
  int along;
  int across;
};

// Written only when it changes, so a settled group costs the layout nothing.
template <class V>
void assign(V& field, const V& value) {
  if (field != value) field = value;
}

}  // namespace

void LayoutGroup::arrange() {
  std::vector<RectTransform*> line;
  for (Transform* child : transform().children()) {
    if (!child->object().activeSelf()) continue;
    if (auto* rt = child->object().getComponent<RectTransform>()) line.push_back(rt);
  }
  if (line.empty()) return;
  const Axes axes = vertical ? Axes{1, 0} : Axes{0, 1};
  const glm::vec2 start{padding.x, padding.y};
  const glm::vec2 end{padding.z, padding.w};
  const auto count = static_cast<float>(line.size());
  // With `expand`, child i spans the i-th share of the anchors and gives back its part of the
  // padding and the gaps, so the shares fit whatever the group's size turns out to be.
  const float given = (start[axes.along] + end[axes.along] + spacing * (count - 1)) / count;
  float offset = start[axes.along];
  for (std::size_t i = 0; i < line.size(); ++i) {
    RectTransform& rt = *line[i];
    const auto index = static_cast<float>(i);
    glm::vec2 anchorMin{0, 0}, anchorMax{0, 0}, position{0, 0}, size = rt.sizeDelta;
    anchorMax[axes.across] = 1;
    position[axes.across] = start[axes.across];
    size[axes.across] = -(start[axes.across] + end[axes.across]);
    if (expand) {
      anchorMin[axes.along] = index / count;
      anchorMax[axes.along] = (index + 1) / count;
      position[axes.along] = start[axes.along] + index * (spacing - given);
      size[axes.along] = -given;
    } else {
      position[axes.along] = offset;
      offset += rt.sizeDelta[axes.along] + spacing;
    }
    assign(rt.anchorMin, anchorMin);
    assign(rt.anchorMax, anchorMax);
    assign(rt.pivot, glm::vec2(0, 0));
    assign(rt.anchoredPosition, position);
    assign(rt.sizeDelta, size);
  }
}

void LayoutGroup::onEnable() { arrange(); }

void LayoutGroup::onLateUpdate() { arrange(); }

void LayoutGroup::describe(Fields& f) {
  f("vertical", vertical);
  f("spacing", spacing);
  f("padding", padding);
  f("expand", expand);
}

}  // namespace engine
