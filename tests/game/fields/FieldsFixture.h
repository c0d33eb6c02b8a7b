#pragma once
// Fields built in code on top of the gameplay fixture: `makeField(n)` lays out a field of n
// tiles with its CreateField, registered with one fields manager that the level controller
// knows. Every tile's crop template ("Crop") has two parts whose material colour ripening
// changes, at a vertical scale of 0.1, so with GrowthTim 6 a crop is full grown 6 s after it is
// planted. The message panel is there, so a tile's notes can be read.
//
// Frames are a quarter second long (see GameplayFixture.h).

#include "game/gameplay/GameplayFixture.h"

#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "game/common/Notification.h"
#include "game/fields/CreateField.h"
#include "game/fields/FieldsManager.h"
#include "game/fields/MainTile.h"

namespace fieldstest {

class FieldsTest : public gameplaytest::GameplayTest {
 protected:
  static constexpr glm::vec4 kCropGreen{0.2f, 0.6f, 0.2f, 1};

  FieldsTest() {
    assets.write("templates/Crop.json", R"({"name": "Crop", "transform": {"scale": {"x": 1, "y": 0.1, "z": 1}},
      "children": [
        {"name": "RowA", "components": [{"type": "MeshRenderer", "fields": {"shape": "box", "materials": [{"colour": {"r": 0.2, "g": 0.6, "b": 0.2, "a": 1}}]}}]},
        {"name": "RowB", "components": [{"type": "MeshRenderer", "fields": {"shape": "box", "materials": [{"colour": {"r": 0.2, "g": 0.6, "b": 0.2, "a": 1}}]}}]}]})");
    assets.write("templates/Stubble.json", R"({"name": "Stubble"})");
    manager = &world.createObject("Fields").addComponent<FieldsManager>();
    gm->fieldManager = manager;
    makePanel();
  }
  ~FieldsTest() override { Notification::SetPanel(nullptr); }

  /// A field of `tiles` tiles; its index in ActiveFields is its tiles' ParentID.
  CreateField& makeField(int tiles) {
    const int index = static_cast<int>(manager->ActiveFields.size());
    engine::Object& field = world.createObject("Field" + std::to_string(index));
    auto& list = field.addComponent<CreateField>();
    for (int t = 0; t < tiles; ++t) {
      engine::Object& object = world.createObject("Tile" + std::to_string(t), &field.transform());
      auto& tile = object.addComponent<MainTile>();
      tile.PlantsType = {{"Crop"}, {"Crop"}, {"Crop"}};
      tile.thrashObjects = {{"Stubble"}, {"Stubble"}, {"Stubble"}};
      tile.ParentID = index;
      tile.GrowthTim = 6;
      tile.Manager = manager;
      tile.Tile_ID = "Tile" + std::to_string(index) + "_" + std::to_string(t);
      list.allTiles.emplace_back(&object);
    }
    manager->ActiveFields.emplace_back(&field);
    return list;
  }
  static MainTile& tile(CreateField& field, std::size_t i) { return *field.allTiles[i]->getComponent<MainTile>(); }

  /// The colour of part `i` of the tile's crop.
  static glm::vec4 partColour(MainTile& tile, std::size_t i = 0) {
    return tile.Temp->transform().child(i)->object().getComponent<engine::MeshRenderer>()->material().colour;
  }
  /// The text the message panel shows, empty when it is closed.
  std::string note() const { return notePanel->activeSelf() ? noteText->text : std::string(); }
  void closeNote() {
    notePanel->setActive(false);
    noteText->text.clear();
  }
  float bar() { return gm->barhandle()->fillAmount; }

  FieldsManager* manager = nullptr;

 private:
  void makePanel() {
    engine::Object& panel = world.createObject("Notification");
    engine::Object& frame = world.createObject("Frame", &panel.transform());
    world.createObject("Title", &frame.transform());
    noteText = &world.createObject("Message", &frame.transform()).addComponent<engine::Text>();
    engine::Object& row = world.createObject("Buttons", &frame.transform());
    world.createObject("Spacer", &row.transform());
    world.createObject("Close", &row.transform());
    world.createObject("Action", &row.transform()).addComponent<engine::Button>();
    panel.setActive(false);
    notePanel = &panel;
    Notification::SetPanel(&panel);
  }

  engine::Object* notePanel = nullptr;
  engine::Text* noteText = nullptr;
};

}  // namespace fieldstest
