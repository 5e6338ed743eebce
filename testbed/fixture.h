// The test fixture every integration test uses: each test runs in a game
// session (session.h), and what the double finds wrong fails the test.
#pragma once

#include <gtest/gtest.h>

#include "testbed/session.h"

namespace testbed {

class GameTest : public ::testing::Test, public GameSession {
 protected:
  void SetUp() override { GameSession::SetUp(); }
  void TearDown() override { GameSession::TearDown(); }
};

}  // namespace testbed
