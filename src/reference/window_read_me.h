#pragma once
// The read-me text of the program, read-only, beside a picture.
#include <QString>

#include <string_view>

#include "framework/window.h"

class Window_ReadMe : public fw::WindowClass<Window_ReadMe> {
public:
    QString className() const override { return QStringLiteral("Window_ReadMe"); }

    // The read-me bytes as text: UTF-8 when they are valid UTF-8, otherwise Mac
    // Roman (the encoding of texts written on older Macs), so no byte is lost;
    // every line end (CR, LF, CRLF) becomes one line break.
    static QString DecodeReadMe(std::string_view bytes);

protected:
    void Layout() override;
    void CreateControls() override;
    void AddMenuHandlers() override {}
    void Event_Open() override;
    void Event_Close() override;

private:
    void CreateControls0();
    void EF_license_Open();
    void ImageWell1_Open();
};
