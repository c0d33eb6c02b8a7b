/*
 * Keeps the warehouses' prices and the farm's own stock, and builds the panels that show both. At
 * start the stored amounts are loaded before the stock panel is built from them. Building a panel
 * binds its text cells, and later changes to a price or an amount write through those bindings.
 * Sales turn a price into stored cash, while price events shift a price for a time and then take
 * the shift back. Stock changes stay in memory until SaveData writes them.
 */
#include "game/market/StockManager.h"

#include "engine/assets/Spawn.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/reflect/Fields.h"
#include "engine/text/NumberFormat.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/common/Notification.h"
#include "game/gameplay/GameManager.h"
#include "game/persistence/DataHandler.h"
#include "game/persistence/Store.h"
#include "game/persistence/StoredKeys.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <span>

namespace {

// The price board has a column for every kind but the last (Null).
constexpr int kBoardKinds = static_cast<int>(kProductNames.size()) - 1;

constexpr std::array<const char*, 4> kStockHeadings{"Product Names", "Storage Amount", "Product Names",
                                                    "Storage Amount"};
// The names the columns' copies take, so each cell has a path of its own.
constexpr std::array<const char*, 4> kStockColumns{"LeftNames", "LeftAmounts", "RightNames", "RightAmounts"};

// The stock panel's columns: even kinds fill the left pair, odd kinds the right pair.
constexpr std::size_t kNameColumn[2] = {0, 2};
// Indexed by side, as kNameColumn is: kind 4 is even and uses columns 0 and 1, kind 5 is odd and
// uses columns 2 and 3.
constexpr std::size_t kAmountColumn[2] = {1, 3};

const CallTable<StockManager>& callTable() {
  static const CallTable<StockManager> table = [] {
    CallTable<StockManager> t;
    t.add("SaveData", &StockManager::SaveData);
    return t;
  }();
  return table;
}

// Null passes straight through, so the result of a failed spawn can be handed in without a check.
engine::Text* textIn(engine::Object* object) {
  return object ? object->getComponentInChildren<engine::Text>(true) : nullptr;
}

void setText(engine::Object* object, std::string_view text) {
  if (engine::Text* t = textIn(object)) t->text = std::string(text);
}

std::string_view kindName(int kind) { return ProductName(static_cast<ProductNames>(kind)); }

// Cash is a 32-bit integer; proceeds that would carry it past either end stop at that end.
std::int32_t addCash(std::int32_t cash, float proceeds) {
  // The limits are held as double because float cannot represent 2147483647; it would round up to
  // 2147483648, which no longer fits the integer.
  constexpr auto lo = static_cast<double>(std::numeric_limits<std::int32_t>::min());
  constexpr auto hi = static_cast<double>(std::numeric_limits<std::int32_t>::max());
  // Cash of 2147483000 plus 1000 stops at 2147483647. The proceeds must not be NaN, which clamp
  // would let through to the cast; SaleProduct rejects such values beforehand.
  return static_cast<std::int32_t>(std::clamp(static_cast<double>(cash) + static_cast<double>(proceeds), lo, hi));
}

}  // namespace

// Holds one amount per entry of kProductNames, with the kind's number as the position. loadStock
// insists on this same length.
StockManager::StockManager() : MyStockAmount(kProductNames.size(), 0.f), dataName(StoredKeys::mystorage().text()) {}

void StockManager::onStart() {
  // Joined so that a save of the game also writes the farm's stock.
  if (GameManager* gm = GameManager::instance.get()) gm->SaveDataDelegate.join(*this, [this] { SaveData(); });
  loadStock();
  ShowPrices();
  myStockShow();
}

void StockManager::loadStock() {
  engine::Settings* settings = Store::of(world());
  if (!settings) return;
  // Save and GetArray take no record name, so the shared DataHandler::dataName is set right before
  // each of them.
  DataHandler::dataName = dataName;
  // With no record yet, the amounts configured in the scene are stored first, so the read below
  // takes the same path on a first run as on later ones.
  if (!settings->hasKey(dataName)) DataHandler::Save(*settings, std::span<const float>(MyStockAmount));
  DataHandler::dataName = dataName;
  std::vector<float> stored = DataHandler::GetArray<float>(*settings);
  // Amounts belong to kinds by position alone, so a list of any other length cannot be matched to
  // kinds and is dropped as a whole.
  if (stored.size() == kProductNames.size()) {
    MyStockAmount = std::move(stored);
    return;
  }
  engine::logError("stock record '{}' gives {} amounts where {} are kept; the farm's stock starts at zero", dataName,
                   stored.size(), kProductNames.size());
  MyStockAmount.assign(kProductNames.size(), 0.f);
}

// A null parent gives null, so one missing container quietly cancels everything that would be
// spawned beneath it. An empty name leaves the copy with the name it was spawned with.
engine::Object* StockManager::spawnIn(const engine::TemplateRef& prefab, engine::Object* parent,
                                      std::string_view name) {
  if (!parent) return nullptr;
  engine::Object* copy = engine::spawnTemplate(world(), prefab.name, &parent->transform());
  if (copy && !name.empty()) copy->setName(std::string(name));
  return copy;
}

void StockManager::productCell(engine::Object& parent, int kind) {
  engine::Object* cell = spawnIn(SProductImageText, &parent, kindName(kind));
  if (!cell) return;
  setText(cell, kindName(kind));
  engine::Image* picture = cell->getComponentInChildren<engine::Image>(true);
  // A kind beyond the end of ProductSprites keeps the picture of its template. The kind must not
  // be negative, since only the upper end is tested.
  if (picture && kind < static_cast<int>(ProductSprites.size())) {
    picture->picture = ProductSprites[static_cast<std::size_t>(kind)];
  }
}

void StockManager::ShowPrices() {
  // Building twice would add a second set of rows to the same panel.
  if (isPrices) return;
  if (!panelProductContainer) engine::logWarning("{}: no panelProductContainer, so no price board", object().path());
  ShowProductHeader();
  ShowWareHouseState();
  isPrices = true;
}

void StockManager::ShowProductHeader() {
  engine::Object* header = spawnIn(prefabProductContainer, panelProductContainer.get(), "Header");
  if (!header) return;
  // Header and warehouse rows come from the same template; setting the colour here makes the
  // header differ from the rows, which keep the template's.
  if (auto* image = header->getComponent<engine::Image>()) image->colour = engine::Color{1, 1, 1, 1};
  for (int kind = 0; kind < kBoardKinds; ++kind) productCell(*header, kind);
}

void StockManager::ShowWareHouseState() {
  for (Warehouse& warehouse : Warehouses) {
    setText(spawnIn(prefabText, panelboardshow.get(), warehouse.PlaceName), warehouse.PlaceName);
    engine::Object* row = spawnIn(prefabProductContainer, panelProductContainer.get(), warehouse.PlaceName);
    if (!row) continue;
    // A cell is spawned for each board kind, traded or not, so that the prices line up with the
    // header's columns. Cells of untraded kinds keep their template's text.
    for (int kind = 0; kind < kBoardKinds; ++kind) {
      engine::Text* cell = textIn(spawnIn(prefabTextPrice, row, kindName(kind)));
      if (!cell) continue;
      for (::Product& product : warehouse.Products) {
        if (ProductName(product.Name) != kindName(kind)) continue;
        // Bound before showPrice, which writes through this reference. If a warehouse lists a kind
        // twice, both entries share the cell and the later price is the one shown.
        product.PriceText.reset(cell);
        showPrice(product);
      }
    }
  }
}

void StockManager::myStockShow() {
  if (isStock) return;
  // Sized before any cell exists because UpdateMyStock checks its index against this list; entries
  // whose cell fails to spawn stay empty and are skipped there.
  amountText.assign(MyStockAmount.size(), {});
  if (!sContentContainer) engine::logWarning("{}: no sContentContainer, so no stock panel", object().path());
  std::array<engine::Object*, kStockHeadings.size()> columns{};
  for (std::size_t c = 0; c < columns.size(); ++c) {
    columns[c] = spawnIn(sProductShowPrefab, sContentContainer.get(), kStockColumns[c]);
    setText(spawnIn(prefabText, columns[c], "Heading"), kStockHeadings[c]);
  }
  // This runs over the amounts, so with one amount per kind it also covers the last kind, which
  // the price board leaves out.
  for (std::size_t i = 0; i < MyStockAmount.size(); ++i) {
    const std::size_t side = i % 2;
    const std::string_view kind = kindName(static_cast<int>(i));
    if (engine::Object* name = spawnIn(prefabProductContainer, columns[kNameColumn[side]], kind)) {
      productCell(*name, static_cast<int>(i));
    }
    engine::Object* amount = spawnIn(prefabProductContainer, columns[kAmountColumn[side]], kind);
    if (engine::Text* cell = textIn(spawnIn(prefabTextPrice, amount, {}))) {
      // The cell must be bound first, since UpdateMyStock finds it through amountText.
      amountText[i].reset(cell);
      UpdateMyStock(static_cast<int>(i));
    }
  }
  isStock = true;
}

::Product* StockManager::productAt(int wareHouse, int position, const char* what) {
  // Both arguments are positions in lists, and the text in what only tells the log who asked. With
  // three products, position 3 is already out of range.
  if (wareHouse < 0 || wareHouse >= static_cast<int>(Warehouses.size())) {
    engine::logError("{}: {} names warehouse {}, but there are {}", object().path(), what, wareHouse,
                     Warehouses.size());
    return nullptr;
  }
  Warehouse& warehouse = Warehouses[static_cast<std::size_t>(wareHouse)];
  if (position < 0 || position >= static_cast<int>(warehouse.Products.size())) {
    engine::logError("{}: {} names product {} of '{}', which trades {}", object().path(), what, position,
                     warehouse.PlaceName, warehouse.Products.size());
    return nullptr;
  }
  return &warehouse.Products[static_cast<std::size_t>(position)];
}

// Until the board is built PriceText is empty, so a price can change without being shown; building
// the board then shows the current value.
void StockManager::showPrice(const ::Product& product) {
  if (engine::Text* text = product.PriceText.get()) text->text = engine::NumberFormat::text(product.Price);
}

void StockManager::tint(const ::Product& product, const engine::Color& colour) {
  if (engine::Text* text = product.PriceText.get()) text->colour = colour;
}

// A coroutine that adds the change, waits and takes it back. Whoever starts it must keep it
// running past the wait, or the price stays changed.
engine::Routine StockManager::ChangeWarehouseProductPrice(int wareHouseIndex, int productIndex, float value,
                                                          float stayTime) {
  // The routine may run on the shared scheduler, which outlives the scene: this reads empty
  // once the manager is gone, and its prices and cells with it.
  const engine::Ref<StockManager> self(this);
  // The index is first matched against the numbers of the kinds traded here and otherwise kept as
  // a position. In a warehouse trading kinds 5 and 2, an index of 2 finds position 1.
  int position = productIndex;
  if (wareHouseIndex >= 0 && wareHouseIndex < static_cast<int>(Warehouses.size())) {
    const std::vector<::Product>& products = Warehouses[static_cast<std::size_t>(wareHouseIndex)].Products;
    const auto match = std::find_if(products.begin(), products.end(), [productIndex](const ::Product& p) {
      return Notification::GetEnumIndex(p.Name) == productIndex;
    });
    if (match != products.end()) position = static_cast<int>(match - products.begin());
  }
  ::Product* product = productAt(wareHouseIndex, position, "a price event");
  if (!product) co_return;
  product->Price += value;
  showPrice(*product);
  // Only a rise is announced to the player. A fall just tints the cell, and a change of zero does
  // neither.
  if (value > 0) {
    tint(*product, upgradeColor);
    // Indexing without a check is fine here because productAt has already accepted this warehouse.
    const std::string& place = Warehouses[static_cast<std::size_t>(wareHouseIndex)].PlaceName;
    Notification::Note("Prices of <color=red>" + std::string(ProductName(product->Name)) +
                       "</color> High at <color=blue>" + place + "</color>");
  } else if (value < 0) {
    tint(*product, degradeColor);
  }
  co_await engine::waitRealSeconds(stayTime);
  // This must come before any use of a member, since the manager may have been destroyed during
  // the wait.
  if (!self) co_return;
  // Looked up again instead of keeping the pointer across the wait, because a change to the lists
  // meanwhile could leave it dangling. The position is kept, so the lists must not be reordered
  // while an event runs.
  product = productAt(wareHouseIndex, position, "the end of a price event");
  if (!product) co_return;
  // Subtracting the change, not restoring a remembered price, lets overlapping events add up: 100
  // with +20 and +10 is 130, then 110 when the first ends and 100 after the second.
  product->Price -= value;
  showPrice(*product);
  tint(*product, normalColor);
}

// Product is a position in the warehouse's list, and this parameter hides the type of the same
// name, hence ::Product below. A failed lookup or missing settings pays 0 and leaves the cash
// alone.
int StockManager::SaleProduct(int WareHouse, int Product, float Amount) {
  const ::Product* product = productAt(WareHouse, Product, "a sale");
  engine::Settings* settings = Store::of(world());
  if (!product || !settings) return 0;
  // The price covers 40 units, so 60 units at 100 pay 2.5 * 60 = 150. Halves go to the even
  // neighbour: 10 units at 10 come to 2.5 and pay 2.
  const float proceeds = engine::roundHalfEven(product->Price / 40.0f * Amount);
  // An infinite or NaN result must stop here, because addCash converts to an integer.
  if (!std::isfinite(proceeds)) {
    engine::logError("{}: a sale of {} at price {} pays no number; no cash changes", object().path(), Amount,
                     product->Price);
    return 0;
  }
  const std::int32_t before = StoredKeys::TotalCash().get(*settings), after = addCash(before, proceeds);
  StoredKeys::TotalCash().set(*settings, after);
  // updateCash is given no amount, so the new total has to be stored before it is called.
  if (GameManager* gm = GameManager::instance.get()) gm->updateCash();
  // The difference is taken after clamping, so it reports what the player really received.
  return after - before;
}

// The product here is the number of a kind, not a warehouse position, and numbers out of range are
// ignored. Nothing is stored until SaveData runs.
void StockManager::AddtoMySilo(int Product, float Amount) {
  if (Product < 0 || Product >= static_cast<int>(MyStockAmount.size())) return;
  MyStockAmount[static_cast<std::size_t>(Product)] += Amount;
  UpdateMyStock(Product);
}

void StockManager::UpdateMyStock(int Product) {
  // The list of cells is empty until the panel is built, so an earlier stock change returns here
  // and shows up once myStockShow fills the cells.
  if (Product < 0 || Product >= static_cast<int>(amountText.size())) return;
  const auto i = static_cast<std::size_t>(Product);
  if (engine::Text* text = amountText[i].get(); text && i < MyStockAmount.size()) {
    text->text = engine::NumberFormat::format(MyStockAmount[i], "0");
  }
}

void StockManager::SaveData() {
  engine::Settings* settings = Store::of(world());
  if (!settings) return;
  DataHandler::dataName = dataName;
  DataHandler::Save(*settings, std::span<const float>(MyStockAmount));
}

bool StockManager::Call(std::string_view operation, const CallArgs& args) {
  return callTable().call(*this, operation, args);
}

bool StockManager::HasCall(std::string_view operation) const { return callTable().has(operation); }

void StockManager::describe(engine::Fields& f) {
  f("panelboardshow", panelboardshow);
  f("prefabText", prefabText);
  f("panelProductContainer", panelProductContainer);
  f("prefabProductContainer", prefabProductContainer);
  f("prefabTextPrice", prefabTextPrice);
  f("sContentContainer", sContentContainer);
  f("sProductShowPrefab", sProductShowPrefab);
  f("SProductImageText", SProductImageText);
  f("upgradeColor", upgradeColor);
  f("degradeColor", degradeColor);
  f("normalColor", normalColor);
  f("Warehouses", Warehouses);
  // The scene's amounts are only a starting point: loadStock replaces them when a stored record of
  // the right length exists.
  f("MyStockAmount", MyStockAmount);
  f("ProductSprites", ProductSprites);
}
