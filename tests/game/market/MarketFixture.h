#pragma once
// A stock manager built from the game's own templates into containers made here, with the
// message panel notes expect. The gameplay controller is there only for its save hook and cash
// display, so it is never started. Frames are a quarter second long.

#include "engine/assets/AssetLibrary.h"
#include "engine/assets/EngineComponents.h"
#include "engine/core/World.h"
#include "engine/persist/MemorySettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/common/Notification.h"
#include "game/gameplay/GameManager.h"
#include "game/market/StockManager.h"
#include "game/persistence/Store.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace markettest {

constexpr engine::Color kUp{0, 1, 0, 1};
constexpr engine::Color kDown{1, 0, 0, 1};
constexpr engine::Color kNormal{0, 0, 1, 1};

inline Product product(ProductNames name, float price) { return {name, price, {}}; }

class MarketTest : public ::testing::Test {
 protected:
  MarketTest() {
    engine::registerEngineComponents(library.components());
    world.addSubsystem(store);
    world.addSubsystem(library);
    engine::Object& controller = world.createObject("GameManager");
    controller.setActive(false);
    gm = &controller.addComponent<GameManager>();
    gm->TotalCash = &world.createObject("Cash").addComponent<engine::Text>();
    buildMessagePanel();
  }

  // The message panel as notes expect it: a frame whose second child holds the text and whose
  // third holds the buttons.
  void buildMessagePanel() {
    engine::Object& panel = world.createObject("Notification");
    panel.setActive(false);
    engine::Object& frame = world.createObject("Frame", &panel.transform());
    world.createObject("Title", &frame.transform());
    message = &world.createObject("Message", &frame.transform()).addComponent<engine::Text>();
    engine::Object& row = world.createObject("Buttons", &frame.transform());
    world.createObject("Spacer", &row.transform());
    world.createObject("Close", &row.transform());
    world.createObject("Action", &row.transform()).addComponent<engine::Button>();
    Notification::SetPanel(&panel);
  }

  /// A stock manager with the board's containers and the game's templates, started by one frame.
  StockManager& start(std::vector<Warehouse> warehouses = {}) {
    engine::Object& board = world.createObject("Board");
    engine::Object& places = world.createObject("Places", &board.transform());
    engine::Object& rows = world.createObject("Rows", &board.transform());
    engine::Object& columns = world.createObject("Columns", &board.transform());
    StockManager& sm = world.createObject("StockManager").addComponent<StockManager>();
    sm.panelboardshow = &places;
    sm.panelProductContainer = &rows;
    sm.sContentContainer = &columns;
    sm.prefabText = {"Market/Label"};
    sm.prefabProductContainer = {"Market/Row"};
    sm.prefabTextPrice = {"Market/Cell"};
    sm.sProductShowPrefab = {"Market/Column"};
    sm.SProductImageText = {"Market/ProductCell"};
    sm.upgradeColor = kUp;
    sm.degradeColor = kDown;
    sm.normalColor = kNormal;
    for (const char* name : {"ui/wheat", "ui/corn", "ui/rice", "ui/milk", "ui/meat", "ui/none"}) {
      sm.ProductSprites.push_back({name, {}, {0, 0, 1, 1}});
    }
    sm.Warehouses = std::move(warehouses);
    frame();
    return sm;
  }

  void frame(int n = 1) { world.runFrames(n, kFrame); }
  void realSeconds(double s) { frame(static_cast<int>(s / kFrame + 0.5)); }

  static std::string textOf(engine::Object& o) { return o.getComponentInChildren<engine::Text>(true)->text; }
  static engine::Object& child(engine::Object& o, std::size_t i) { return o.transform().child(i)->object(); }
  /// The texts of a container's children, in order.
  static std::vector<std::string> texts(engine::Object& container) {
    std::vector<std::string> out;
    for (engine::Transform* c : container.transform().children()) out.push_back(textOf(c->object()));
    return out;
  }
  engine::Object& at(const std::string& path) {
    engine::Object* o = world.findPath(path);
    if (!o) throw std::runtime_error("no object " + path);
    return *o;
  }
  std::string record() const { return settings.getString("mystorage"); }

  static constexpr double kFrame = 0.25;
  engine::MemorySettings settings;
  Store store{settings};
  engine::AssetLibrary library;
  engine::World world;
  GameManager* gm = nullptr;
  engine::Text* message = nullptr;
};

}  // namespace markettest
