// The test executables' precompiled headers: the common ones and GoogleTest.
#pragma once
#include "CommonHeaders.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
