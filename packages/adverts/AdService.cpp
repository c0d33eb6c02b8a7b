/*
 * Gives each advert page a fixed text name, with "unknown" for a value outside the enum.
 */
#include "packages/adverts/AdService.h"

namespace adverts {

std::string_view pageName(AdPage page) {
  switch (page) {
    case AdPage::MoreGames: return "more-games";
    case AdPage::Privacy: return "privacy";
    case AdPage::CustomerService: return "customer-service";
  }
  return "unknown";
}

}  // namespace adverts
