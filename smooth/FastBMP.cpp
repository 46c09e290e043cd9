#include "smooth/FastBMP.h"

#include "platform/Arith.h"

#include <new>
#include <string>

TFastBMP::TFastBMP(int32_t Width, int32_t Height) {
    if (Width < 0 || Height < 0) throw ERangeError();
    this->Width = Width;
    this->Height = Height;
    RowPadding = Width % 4;
    RowSize = AddChecked<int32_t>(MulChecked<int32_t>(3, Width), RowPadding);
    TotalSize = MulChecked<int32_t>(RowSize, Height);
    // The row table's bytes must fit as well, as on the 32-bit platform the layout comes from.
    MulChecked<int32_t>(Height, int32_t(sizeof(int32_t)));
    if (TotalSize > 0) {
        try {
            speicher_.reset(new uint8_t[std::size_t(TotalSize)]());
        } catch (const std::bad_alloc&) {
            throw ESpeicherMangel("Nicht genug Arbeitsspeicher für ein Arbeitsbild von " +
                                  std::to_string(Width) + " x " + std::to_string(Height) + " Pixeln");
        }
        Bits = speicher_.get();
        bild_ = QImage(Bits, Width, Height, RowSize, QImage::Format_BGR888);
    }
    Rows.resize(std::size_t(Height), nullptr);
    if (Bits)
        for (int32_t y = 0; y < Height; ++y)
            Rows[std::size_t(y)] = Bits + int64_t(y) * RowSize;
    dc_.SetBild(&bild_);
}
