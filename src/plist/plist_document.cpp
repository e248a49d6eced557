#include "plist/plist_document.h"

#include "framework/core/text.h"

plist::plist() : headers(DefaultHeaders()), root_(std::make_unique<plistDict>())
{
    root_->Load(nullptr, "root", false, nullptr, this, false);
}

plist::~plist() = default;

std::vector<std::string> plist::DefaultHeaders()
{
    return {
        R"(<?xml version="1.0" encoding="UTF-8"?>)",
        R"(<!DOCTYPE plist PUBLIC "-//Apple Computer//DTD PLIST 1.0//EN" )"
        R"("http://www.apple.com/DTDs/PropertyList-1.0.dtd">)",
        R"(<plist version="1.0">)",
        "<dict>",
    };
}

std::string plist::Text() const
{
    const std::string& eol = fw::EndOfLine();
    std::string text;
    for (const auto& line : headers) text += line + eol;
    root_->Write(text, 1);
    text += "</dict>" + eol + "</plist>" + eol;
    return text;
}
