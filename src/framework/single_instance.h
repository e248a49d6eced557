#pragma once
// One running copy of the program per preferences folder. Two copies on one folder
// would each write back at quit what they read at start, wiping the other's
// settings. The first start claims the folder with a lock file in it and listens
// on a local socket named after the folder; a later start on the same folder finds
// the lock held, asks the running copy through that socket to come to the front,
// and ends. A copy that ends without quitting (a crash, a kill) leaves a lock whose
// process is gone, which the next start takes over at once, and a socket file,
// which it replaces.
#include <QByteArray>
#include <QDeadlineTimer>
#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>

namespace fw {

class SingleInstance : public QObject {
    Q_OBJECT
public:
    // How long a later start waits for the copy holding the lock to answer. That
    // copy listens a moment after it took the lock, so a start in the same instant
    // finds no socket yet, and answers once its event loop runs; one that never
    // answers (hung) is left alone, and the later start still ends without
    // touching the folder.
    static constexpr int kAnswerWaitMs = 5000;

    // `folder` is the preferences folder; the lock file goes in it.
    explicit SingleInstance(const QString& folder, int answerWaitMs = kAnswerWaitMs);

    // True when this copy is the one to run on the folder: it took the lock and now
    // listens for later starts. Also true when the folder takes no lock file (it
    // cannot be written, so no copy can save there either). False when a running
    // copy holds the folder: that copy was asked to come to the front (or did not
    // answer in time), and this one is to end without reading or writing anything
    // there.
    bool claim();

    // What this start passes along with its request to a running copy: its startup
    // notification id (DESKTOP_STARTUP_ID), with which that copy asks the window
    // manager for the focus; "" when it has none.
    void setStartupId(const QByteArray& id) { startupId_ = id; }

    // The local server name of the copy running on `folder`: short, and different
    // for each user and each folder, however the folder's path is spelt.
    static QString serverName(const QString& folder);

signals:
    // A later start on the same folder asked this copy to come to the front;
    // `startupId` is the startup notification id it passed, "" for none.
    void frontRequested(const QByteArray& startupId);

private:
    void listen();
    // Whether a running copy answered the request to come to the front.
    bool askRunningCopy(const QDeadlineTimer& deadline);

    QLockFile lock_;
    QLocalServer server_;
    QString name_;
    int answerWaitMs_;
    QByteArray startupId_;
};

}  // namespace fw
