#pragma once
// One problem found while building objects from a scene or template file. The loader reports
// it and goes on: the rest of the file still loads.

#include <string>

namespace engine {

struct LoadError {
  /// The file the bad entry is in (the label given for text that is not a file).
  std::string file;
  /// The object's path inside that file ("Yard/Gate"); empty when the file as a whole is bad.
  std::string object;
  /// What on the object: "Spinner.speed", "transform.position.x", "components[1]"; empty when
  /// the object entry itself is wrong.
  std::string field;
  std::string message;
  /// For the contents of a template: where that template was placed ("scenes/Farm.json: Yard/Crate").
  std::string placedAt;

  /// "file: object: field: message (in the template placed at ...)", skipping empty parts.
  std::string text() const {
    std::string out = file;
    for (const std::string* part : {&object, &field, &message}) {
      if (part->empty()) continue;
      if (!out.empty()) out += ": ";
      out += *part;
    }
    if (!placedAt.empty()) out += " (in the template placed at " + placedAt + ")";
    return out;
  }
};

}  // namespace engine
