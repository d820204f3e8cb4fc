#pragma once
// The shop's animated logo beside the menu. Until the logo arrives this is a stand-in that stays
// hidden, so the shop's calls already have its final names.
class TiXmlElement;

class ShopLogo
{
public:
    void LoadSettings(const TiXmlElement*) {}
    void Show() {}
    void Hide() {}
    void HideNow() {}
    bool IsHidden() const { return true; }
    void Update(float) {}
    void Draw() {}
};
