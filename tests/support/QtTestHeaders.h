#pragma once
// The precompiled header of the Qt test programs: the headers of every test
// program, how GoogleTest prints a QString, and the Qt widgets the tests
// look at most.
#include "QtPrinters.h"
#include "TestHeaders.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPicture>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
