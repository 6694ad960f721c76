#pragma once
// The seven numbers a user record holds about its user, and one array of
// them, indexed by figure: what a record holds, what a user gained in a
// period, what the history stores of a slot, what a board's users add up to.

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <utility>

namespace mervo {

// In the order the record holds them, and the history stores them.
enum class Figure { calls, ulFiles, dlFiles, ulKBytes, dlKBytes, messages, cps };
inline constexpr int kFigureCount = 7;

inline constexpr std::array<Figure, kFigureCount> kFigures = {
    Figure::calls,    Figure::ulFiles,  Figure::dlFiles, Figure::ulKBytes,
    Figure::dlKBytes, Figure::messages, Figure::cps};

constexpr std::size_t indexOf(Figure figure) {
  return static_cast<std::size_t>(figure);
}
static_assert(indexOf(Figure::cps) + 1 == kFigureCount);

// A value for each figure, 0 unless given: FigureArray<int>{{Figure::calls, 7}}.
template <typename T>
class FigureArray {
 public:
  constexpr FigureArray() = default;
  constexpr FigureArray(std::initializer_list<std::pair<Figure, T>> values) {
    for (const auto& [figure, value] : values) values_[indexOf(figure)] = value;
  }

  constexpr T& operator[](Figure figure) { return values_[indexOf(figure)]; }
  constexpr const T& operator[](Figure figure) const { return values_[indexOf(figure)]; }

  friend bool operator==(const FigureArray&, const FigureArray&) = default;

 private:
  std::array<T, kFigureCount> values_{};
};

// A user's figures as the record holds them, or what they gained.
using Figures = FigureArray<std::int32_t>;
// Figures summed over a board's users, exact.
using FigureTotals = FigureArray<std::int64_t>;

}  // namespace mervo
