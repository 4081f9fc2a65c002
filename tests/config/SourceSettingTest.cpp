#include <gtest/gtest.h>

#include "config/SettingsStore.h"
#include "config/SourceSetting.h"

namespace farlo {
namespace {

TEST(SourceSetting, KeepsTheReceiverKindsAndForgetsOnEmpty) {
  for (const char* source : {"xdr-serial:/dev/ttyUSB0", "xdr://secret@example.net:7374", "xdr://10.0.0.2"}) {
    CMemorySettingsStore store;
    ASSERT_TRUE(WriteSourceSetting(store, source)) << source;
    EXPECT_EQ(ReadSourceSetting(store), source);
  }
  CMemorySettingsStore store;
  ASSERT_TRUE(WriteSourceSetting(store, "xdr-serial:/dev/ttyACM0"));
  EXPECT_EQ(store.ReadString("Source", "Kind"), "xdr-serial");
  EXPECT_EQ(store.ReadString("Source", "Address"), "/dev/ttyACM0");
  ASSERT_TRUE(WriteSourceSetting(store, ""));
  EXPECT_EQ(ReadSourceSetting(store), "");
}

TEST(SourceSetting, OtherKindsAreNotKeptAndChangeNothing) {
  CMemorySettingsStore store;
  ASSERT_TRUE(WriteSourceSetting(store, "xdr://host"));
  for (const char* source : {"capture:demo.capture", "hex:-", "COM1", "xdr-serial:", "xdr://"}) {
    EXPECT_FALSE(WriteSourceSetting(store, source)) << source;
  }
  EXPECT_EQ(ReadSourceSetting(store), "xdr://host");
  // A kind written by hand that is none of ours reads as no choice.
  store.WriteString("Source", "Kind", "radio");
  EXPECT_EQ(ReadSourceSetting(store), "");
}

TEST(SourceSetting, WhatTheSetupSheetAccepts) {
  std::string error;
  for (const char* ok : {"", "xdr-serial:COM3", "xdr://secret@192.168.1.20:7373", "xdr://[::1]"}) {
    EXPECT_TRUE(CheckSourceSetting(ok, error)) << ok << ": " << error;
  }
  for (const char* bad : {"/dev/ttyUSB0", "xdr-serial:", "xdr://host:port", "xdr://"}) {
    error.clear();
    EXPECT_FALSE(CheckSourceSetting(bad, error)) << bad;
    EXPECT_FALSE(error.empty()) << bad;
  }
}

}  // namespace
}  // namespace farlo
