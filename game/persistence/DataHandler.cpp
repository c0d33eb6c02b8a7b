/*
 * Moves record text in and out of the settings under `dataName`, for the templates that do the
 * JSON work.
 */
#include "game/persistence/DataHandler.h"

void DataHandler::write(engine::Settings& settings, const std::string& text) {
  StoredKeys::SceneRecord(dataName).set(settings, text);
}

std::optional<std::string> DataHandler::stored(const engine::Settings& settings) {
  const engine::SettingValue* value = settings.find(dataName);
  // An absent key is an ordinary case and stays silent; only a value of the wrong kind is logged.
  if (!value) return std::nullopt;
  if (const auto* text = std::get_if<std::string>(value)) return *text;
  engine::logError("record '{}': the key holds a number, not a record; nothing loaded", dataName);
  return std::nullopt;
}

void DataHandler::reportUnreadable(const engine::FieldError& error) {
  engine::logError("record '{}' cannot be read: {}; nothing loaded", dataName, error.text());
}
