#ifndef ZELVARA_TEST_SUPPORT_H
#define ZELVARA_TEST_SUPPORT_H

// Helpers every kind of test may use: Qt Core and the core library only.

#include "card_catalogue.h"
#include "deck_module.h"
#include "deck_shuffle.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QList>
#include <QObject>
#include <QString>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <random>

/// A random source that repeats itself: the same seed deals the same deck.
inline RandomSource seeded(quint32 seed)
{
    auto engine = std::make_shared<std::mt19937>(seed);
    return [engine] { return quint32((*engine)()); };
}

/// Plays a fresh run up to the recall, as the memorisation window would: the whole deck
/// dealt, the clock run for the given seconds, then stopped as "Check" stops it.
inline void dealWholeDeck(DeckModule &deck, int seconds = 0)
{
    deck.startRun();
    for (int i = 0; i < CardCatalogue::DeckSize; ++i)
        deck.deal();
    for (int i = 0; i < seconds; ++i)
        deck.tick();
    deck.stopClock();
}

/// A card other than the given one: the wrong pick where that one lies.
inline CardValue wrongCardFor(CardValue card)
{
    return CardValue((card + 1) % CardCatalogue::DeckSize);
}

/// The wrong pick at the 1-based recall position of the dealt deck.
inline CardValue wrongCardAt(const DeckModule &deck, int position)
{
    return wrongCardFor(deck.cardAt(position - 1));
}

/// The child of the given kind and object name; a missing one ends the test program.
template<typename T>
T *child(QObject *window, const QString &name)
{
    auto *widget = window->findChild<T *>(name);
    if (!widget)
        qFatal("no child %s", qPrintable(name));
    return widget;
}

/// True when the deck holds every card exactly once.
inline bool isPermutation(DeckArray deck)
{
    std::sort(deck.begin(), deck.end());
    for (int i = 0; i < CardCatalogue::DeckSize; ++i)
        if (deck[i] != i)
            return false;
    return true;
}

/// Lets the named timer of @p owner time out the given number of times, as it would on its own.
inline void fireTimer(QObject *owner, const QString &timerName, int times = 1)
{
    auto *timer = child<QTimer>(owner, timerName);
    for (int i = 0; i < times; ++i)
        QMetaObject::invokeMethod(timer, "timeout");
}

/// Handles what the event loop would between two user actions: posted events, then the
/// deletion of closed windows, then whatever that caused.
inline void settle()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

/// The file's bytes; "<missing>" when it cannot be opened, so that a missing file never
/// compares equal to an empty one.
inline QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

/// Writes the bytes to the file, replacing what it held; a failure fails the test.
inline void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path + QStringLiteral(": ") + file.errorString()));
    QCOMPARE(file.write(bytes), bytes.size());
}

/// The rows followed by copies of filler up to the given number of rows.
template<typename T>
QList<T> padded(QList<T> rows, int count, const T &filler = T())
{
    while (rows.size() < count)
        rows.append(filler);
    return rows;
}

#endif
