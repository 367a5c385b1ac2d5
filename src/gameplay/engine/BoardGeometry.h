#pragma once
// The board's numbers, the game's own (the runtime below knows no board). Every count of columns in
// the engine, the note field, its keys, the scene and the simulator's bot is kColumns.
//
// Where the board's numbers meet the camera, in field units (world units on a 9:16 screen): four
// columns of 272 with a 10-unit margin on either side make the field camera's 1108-unit view width
// on a 9:16 screen, and its fixed view height is that width at 16:9. A row (a normal tile) is 480
// high. The scene builds the board by these, the note field places and judges tiles by them, the
// simulator touches by them and the window turns keys into touches by them.
namespace Vantu::Keyfall::BoardGeometry {

inline constexpr int kColumns = 4;
inline constexpr float kColumnWidth = 272;
inline constexpr float kRowHeight = 480;
inline constexpr float kMargin = 10;
inline constexpr float kViewWidth169 = kColumns * kColumnWidth + 2 * kMargin;  // 1108
inline constexpr float kViewHeight = 1969.8f;  // 1108 × 16 ÷ 9, as the field camera's view is set

static_assert(kViewWidth169 == 1108);

}  // namespace Vantu::Keyfall::BoardGeometry
