#pragma once
// How long a text stays on screen: by its letters and the player's text speed; 0 without a text.
class TText;

float GetTextShowTime(const TText* text);
