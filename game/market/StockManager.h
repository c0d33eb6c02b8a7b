#pragma once
// The farm's stock and the trading places, one per gameplay scene: the stored amount of each
// product (kept as the record "mystorage"), the warehouses with the price each pays per product,
// and the two panels that show them, the price board (a header of product pictures, then one row
// of prices per warehouse beside its name) and the stock panel (four columns: names and amounts of
// Wheat, Rice and Meat on the left, of Corn, Milk and Null on the right).
//
// Start, before the first frame: SaveData joins the gameplay controller's SaveDataDelegate; the
// record is created with six zero amounts when the store has none, then read back; both panels
// are built (each only once, whatever calls them again).
//
// A stock record that does not read, or does not hold exactly one amount per product, is logged
// and the stock starts at six zeros; the record itself is left as it is until the next save.
//
// Prices live in memory only: every scene starts from the scene's prices.
//
// What other parts of the game use: `Warehouses` (market places and the mini-map find a place by
// its exact PlaceName; a warehouse's index is its position), `MyStockAmount` (indexed by the
// ProductNames value), SaleProduct (a product's position in its warehouse's Products, as a market
// place's availability check gives it), AddtoMySilo, and ChangeWarehouseProductPrice, a routine
// that its caller starts on a component (the shared scheduler or this one).
//
// The copies are named so every cell has a path: under the board's rows container "Header"/KIND
// and PLACE/KIND (a price cell), under its names container PLACE; under the stock panel's
// columns container "LeftNames", "LeftAmounts", "RightNames" and "RightAmounts", each with its
// "Heading" and one container per kind, KIND, holding the cell.
//
// Operations reached by scene buttons: SaveData (ICallTarget).

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TemplateRef.h"
#include "engine/routines/Routine.h"
#include "engine/ui/Picture.h"
#include "game/gameplay/SceneCall.h"
#include "game/market/Product.h"
#include "game/market/Warehouse.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Object;
class Text;
}  // namespace engine

class StockManager : public engine::Component, public ICallTarget {
 public:
  // Settings, configured in the scene.
  /// Holds the price board's place names, one label per warehouse.
  engine::Ref<engine::Object> panelboardshow;
  /// A text label: place names and the stock panel's headings.
  engine::TemplateRef prefabText;
  /// Holds the price board's rows: the header first, then one per warehouse.
  engine::Ref<engine::Object> panelProductContainer;
  /// A row or cell container with an image background.
  engine::TemplateRef prefabProductContainer;
  /// A price or amount cell holding one text; its text as made stands for a product not traded.
  engine::TemplateRef prefabTextPrice;
  /// Holds the stock panel's four columns.
  engine::Ref<engine::Object> sContentContainer;
  /// One stock-panel column.
  engine::TemplateRef sProductShowPrefab;
  /// A product cell: a picture and a name text.
  engine::TemplateRef SProductImageText;
  /// The price cell's text colour while its price is raised, lowered, and after an event ends.
  engine::Color upgradeColor;
  engine::Color degradeColor;
  engine::Color normalColor;
  /// The trading places in board order.
  std::vector<Warehouse> Warehouses;
  /// One picture per product kind in ProductNames order, Null included.
  std::vector<engine::Picture> ProductSprites;

  // State of the run.
  /// The farm's stored amount per product kind, indexed by the ProductNames value.
  std::vector<float> MyStockAmount;
  bool isPrices = false;
  bool isStock = false;
  /// The stock panel's amount cells, by product kind.
  std::vector<engine::Ref<engine::Text>> amountText;
  /// The record-store key of MyStockAmount.
  std::string dataName;

  StockManager();

  /// Builds the price board, once.
  void ShowPrices();
  /// Builds the stock panel, once.
  void myStockShow();
  /// Raises (or lowers) the price of product kind `productIndex` at warehouse `wareHouseIndex` by
  /// `value` for `stayTime` seconds of real time, unaffected by pausing or double speed. A rise
  /// shows the message panel. The caller starts the returned routine on a component; should this
  /// manager go first (a scene load), the routine ends without touching the scene it left.
  engine::Routine ChangeWarehouseProductPrice(int wareHouseIndex, int productIndex, float value, float stayTime);
  /// Pays Price / 40 × Amount, rounded halves to even in single precision, into "TotalCash" for
  /// the product at position `Product` of warehouse `WareHouse`'s Products. Returns the cash
  /// that went in (less than the proceeds when the cash is near its limit; 0 when nothing sold).
  int SaleProduct(int WareHouse, int Product, float Amount);
  /// Adds to the stored amount of kind `Product` (a ProductNames value); another index is ignored.
  /// It does not save.
  void AddtoMySilo(int Product, float Amount);
  /// Shows the stored amount of kind `Product` in its cell, as a whole number.
  void UpdateMyStock(int Product);
  /// Writes MyStockAmount to the record store.
  void SaveData();

  bool Call(std::string_view operation, const CallArgs& args) override;
  bool HasCall(std::string_view operation) const override;

  void onStart() override;
  void describe(engine::Fields& f) override;

 private:
  void ShowProductHeader();
  void ShowWareHouseState();
  void loadStock();
  /// A copy of `prefab` under `parent`, named `name` unless that is empty; null (logged by the
  /// spawn) when it cannot be made, and null when there is no parent, so nothing lands outside
  /// the panels.
  engine::Object* spawnIn(const engine::TemplateRef& prefab, engine::Object* parent, std::string_view name);
  /// A product cell for kind `kind` under `parent`: its name and its picture.
  void productCell(engine::Object& parent, int kind);
  /// The product at `position` of warehouse `wareHouse`, or null (logged, with `what` asked).
  ::Product* productAt(int wareHouse, int position, const char* what);
  static void showPrice(const ::Product& product);
  static void tint(const ::Product& product, const engine::Color& colour);
};
