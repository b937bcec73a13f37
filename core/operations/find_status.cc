/*
 * Joins the two counts into one sentence, without checking that shown stays within searched.
 */
#include "core/operations/find_status.h"

namespace kovarra {

std::string findStatus(std::size_t shown, std::size_t searched, bool completedIncluded) {
  std::string status = std::to_string(shown) + " of " + std::to_string(searched) + " shown";
  if (completedIncluded) status += ", completed matches included";
  return status;
}

}  // namespace kovarra
