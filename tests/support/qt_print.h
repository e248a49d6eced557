#pragma once
// Readable failure messages for Qt texts (googletest finds PrintTo by argument lookup).
#include <QPoint>
#include <QString>
#include <QStringList>

#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QStringList& list, std::ostream* os)
{
    *os << '{' << list.join(QStringLiteral(", ")).toStdString() << '}';
}

inline void PrintTo(const QPoint& point, std::ostream* os)
{
    *os << point.x() << ',' << point.y();
}
