#pragma once
// The game screen's drawing orders, back to front. The field camera draws the pale board and its
// column lines behind every tile, the tiles and what rides on them, then the timing line; the UI
// camera draws the progress bar, the best-score rows, the timing feedback and the score on top.
namespace BoardDrawingOrder {

// Field camera.
inline constexpr int kBackground = -100;
inline constexpr int kColumnLines = -99;
inline constexpr int kInfoPlate = -98;  // the ready screen's plate over the column lines
inline constexpr int kInfoText = -97;
inline constexpr int kLongTileBack = 9;  // the pale body behind a long tile
inline constexpr int kTile = 10;         // a tile's own look, and a long tile's body
inline constexpr int kLongTileTail = 11;
inline constexpr int kStartTileText = 11;  // the start tile's word and loading ring
inline constexpr int kLongTileHead = 12;
inline constexpr int kLongTileBlink = 13;
inline constexpr int kTileScore = 14;  // the digits a long tile shows while filling
inline constexpr int kGift = 15;
inline constexpr int kWrongMarker = 16;
inline constexpr int kTouchGlow = 17;
inline constexpr int kTimingLine = 90;

// UI camera.
inline constexpr int kProgressGlow = 99;
inline constexpr int kProgressFill = 100;
inline constexpr int kProgressMarkEmpty = 101;
inline constexpr int kProgressMarkFull = 102;
inline constexpr int kRecordMark = 110;
inline constexpr int kTimingFeedback = 120;
inline constexpr int kScore = 130;

}  // namespace BoardDrawingOrder
