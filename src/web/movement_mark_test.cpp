/*
 * Checks the three texts made from a movement against one table: the key, the spoken words and the
 * HTML mark. The expected HTML is put together from the same row, so the key must return as the
 * span's class and the words as its screen-reader text.
 */
#include "web/movement_mark.h"

#include <gtest/gtest.h>

namespace mervo {
namespace {

TEST(MovementMarkTest, EachMovementHasItsMarkAndItsWords) {
  struct Case {
    // Same and New are tried with places too, which must leave no trace: Same with 3 still gives
    // "same" and "=".
    Movement movement;
    int places;
    const char* key;
    const char* words;
    const char* mark;  // what the eye gets
  } cases[] = {
      {Movement::Up, 2, "up", "up 2",
       "\u25B2"
       "2"},
      {Movement::Up, 12, "up", "up 12",
       "\u25B2"
       "12"},
      {Movement::Down, 1, "down", "down 1",
       "\u25BC"
       "1"},
      // A movement without places (a history that could not count them)
      // still says which way.
      {Movement::Down, 0, "down", "down", "\u25BC"},
      {Movement::Same, 0, "same", "same", "="},
      {Movement::Same, 3, "same", "same", "="},
      {Movement::New, 0, "new", "new", "new"},
      {Movement::New, 4, "new", "new", "new"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words);
    EXPECT_STREQ(movementKey(c.movement), c.key);
    EXPECT_EQ(movementWords(c.movement, c.places), c.words);
    EXPECT_EQ(movementMarkHtml(c.movement, c.places),
              std::string("<span class=\"mv ") + c.key + "\"><span aria-hidden=\"true\">" + c.mark +
                  "</span><span class=\"sr\">" + c.words + "</span></span>");
  }
}

}  // namespace
}  // namespace mervo
