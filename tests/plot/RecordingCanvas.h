// A canvas that records every primitive the plot object emits, with the pen or font in
// force, and measures text by simple rules a test can follow by hand: every character is as
// wide as the font size in pixels, the cell twice as high.
#pragma once

#include "plot/ZXCanvas.h"

#include <string>
#include <vector>

namespace zx::test {

struct TRecordedLine {
    int X1, Y1, X2, Y2;
    TZXPen Pen;
};

struct TRecordedText {
    int X, Y;
    std::string Text;
    TTextAlign Align;
    TZXFont Font;
};

class TRecordingCanvas final : public TZXCanvas {
public:
    TZXDeviceCaps Caps;
    std::vector<TRecordedLine> Lines;
    std::vector<TRecordedText> Texts;
    int Fills = 0;
    // The primitives in order, as text, for the tests that check a whole sequence.
    std::vector<std::string> Calls;

    TZXDeviceCaps DeviceCaps() const override { return Caps; }
    void MoveTo(int x, int y) override {
        FX = x;
        FY = y;
        Calls.push_back("MoveTo " + std::to_string(x) + " " + std::to_string(y));
    }
    void LineTo(int x, int y) override {
        Lines.push_back({FX, FY, x, y, Pen});
        FX = x;
        FY = y;
        Calls.push_back("LineTo " + std::to_string(x) + " " + std::to_string(y));
    }
    void FillRect(int, int, int, int) override { ++Fills; }
    void TextOut(int x, int y, std::string_view text, TTextAlign align) override {
        Texts.push_back({x, y, std::string(text), align, Font});
        Calls.push_back("TextOut " + std::to_string(x) + " " + std::to_string(y) + " " + std::string(text));
    }
    int TextWidth(std::string_view text) const override {
        int characters = 0;
        for (unsigned char c : text)
            if ((c & 0xC0) != 0x80) ++characters;
        return characters * CharacterSize();
    }
    int TextHeight() const override { return 2 * CharacterSize(); }

    void Clear() {
        Lines.clear();
        Texts.clear();
        Calls.clear();
    }

private:
    int CharacterSize() const { return Font.CellHeight > 0 ? Font.CellHeight / 2 : Font.Size; }
    int FX = 0;
    int FY = 0;
};

} // namespace zx::test
