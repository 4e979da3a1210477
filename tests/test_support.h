#ifndef ZELVARA_TEST_SUPPORT_H
#define ZELVARA_TEST_SUPPORT_H

#include "deck_shuffle.h"

#include <QObject>
#include <QString>

#include <memory>
#include <random>

/// A random source that repeats itself: the same seed deals the same deck.
inline RandomSource seeded(quint32 seed)
{
    auto engine = std::make_shared<std::mt19937>(seed);
    return [engine] { return quint32((*engine)()); };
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

#endif
