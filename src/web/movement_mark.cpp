/*
 * Puts a change of place into a key, into words and into an HTML mark. The key is the base: it is
 * the mark's CSS class and the word that the count of places is added to.
 */
#include "web/movement_mark.h"

namespace mervo {

namespace {

// An up or down with no count of places still says which way.
std::string withPlaces(const char* word, int places) {
  return places > 0 ? std::string(word) + " " + std::to_string(places) : std::string(word);
}

std::string glyphOf(Movement movement, int places) {
  const std::string count = places > 0 ? std::to_string(places) : std::string();
  switch (movement) {
    case Movement::Up:
      return "\u25B2" + count;
    case Movement::Down:
      return "\u25BC" + count;
    case Movement::Same:
      return "=";
    // New leaves the switch for the return below, which also gives a value outside the enum a
    // result.
    case Movement::New:
      break;
  }
  return "new";
}

}  // namespace

const char* movementKey(Movement movement) {
  switch (movement) {
    case Movement::Up:
      return "up";
    case Movement::Down:
      return "down";
    case Movement::Same:
      return "same";
    case Movement::New:
      break;
  }
  return "new";
}

std::string movementWords(Movement movement, int places) {
  switch (movement) {
    case Movement::Up:
    case Movement::Down:
      return withPlaces(movementKey(movement), places);
    case Movement::Same:
    case Movement::New:
      break;
  }
  return movementKey(movement);
}

// Up by 2 gives the class "mv up", an arrow with 2 that screen readers skip, and the words "up 2"
// for them. Nothing needs escaping, as the parts are fixed words and numbers.
std::string movementMarkHtml(Movement movement, int places) {
  return std::string("<span class=\"mv ") + movementKey(movement) + "\"><span aria-hidden=\"true\">" +
         glyphOf(movement, places) + "</span><span class=\"sr\">" + movementWords(movement, places) +
         "</span></span>";
}

}  // namespace mervo
