#pragma once
// What the test programs include most, compiled once for each folder of
// tests (its precompiled header, see tests/CMakeLists.txt): GoogleTest and
// the standard library's headers.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>
