#pragma once
// One line showing a web address: where the address is wider than the line it
// is cut at the right end with "…", so it never runs under what stands beside
// the line, and its tip shows the whole address.
#include <QLabel>
#include <QString>

class LinkLine : public QLabel {
    Q_OBJECT

public:
    explicit LinkLine(QWidget* parent = nullptr);

    // The whole address (empty: none), whatever part of it the line shows.
    const QString& link() const { return link_; }
    void setLink(const QString& link);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The text fitted to the line's width and font as they are now.
    void showFitting();

    QString link_;
};
