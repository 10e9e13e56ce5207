#pragma once
#include <gtest/gtest.h>
#include <gmock/gmock.h>
#include <QtCore/QByteArray>
#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtTest/QTest>
