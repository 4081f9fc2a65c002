/*
 * Checks how the chosen receiver source is stored and read back. WriteSourceSetting splits a
 * source text into a kind and an address and keeps an xdr password apart as a secret;
 * ReadSourceSetting joins them again. Texts of other kinds, or a kind with nothing after it, are
 * refused and leave the stored choice unchanged, and empty text forgets the choice.
 * CheckSourceSetting is the stricter check the setup sheet applies before storing.
 */
#include <gtest/gtest.h>

#include "config/SettingsStore.h"
#include "config/SourceSetting.h"

namespace farlo {
namespace {

TEST(SourceSetting, KeepsTheReceiverKindsAndForgetsOnEmpty) {
  for (const char* source : {"xdr-serial:/dev/ttyUSB0", "xdr://secret@example.net:7374", "xdr://10.0.0.2",
                             "rtltcp://192.168.1.5:1234", "rtlsdr:0"}) {
    CMemorySettingsStore store;
    ASSERT_TRUE(WriteSourceSetting(store, source)) << source;
    EXPECT_EQ(ReadSourceSetting(store), source);
  }
  CMemorySettingsStore store;
  ASSERT_TRUE(WriteSourceSetting(store, "xdr-serial:/dev/ttyACM0"));
  // The kind is the text before the colon and the address is what follows, so a serial source
  // keeps its device path as the address.
  EXPECT_EQ(store.ReadString("Source", "Kind"), "xdr-serial");
  EXPECT_EQ(store.ReadString("Source", "Address"), "/dev/ttyACM0");
  // Writing empty text succeeds and clears the stored choice.
  ASSERT_TRUE(WriteSourceSetting(store, ""));
  EXPECT_EQ(ReadSourceSetting(store), "");
}

TEST(SourceSetting, ThePasswordIsKeptApartAndAnOldStoredOneIsMovedOut) {
  CMemorySettingsStore store;
  // The password is split off at the last '@', so a password that itself contains '@' stays whole,
  // and the address is stored without the slashes and the password.
  ASSERT_TRUE(WriteSourceSetting(store, "xdr://p@ss@example.net:7374"));
  EXPECT_EQ(store.ReadString("Source", "Address"), "example.net:7374");
  EXPECT_EQ(store.ReadSecret(kSourcePasswordSecret), "p@ss");
  EXPECT_EQ(ReadSourceSetting(store), "xdr://p@ss@example.net:7374");
  // Another source forgets the password with the server.
  ASSERT_TRUE(WriteSourceSetting(store, "xdr-serial:/dev/ttyUSB0"));
  EXPECT_EQ(store.ReadSecret(kSourcePasswordSecret), std::nullopt);

  // Stored by an older Farlo: the address with its password in it.
  store.WriteString("Source", "Kind", "xdr");
  store.WriteString("Source", "Address", "old@10.0.0.2:7373");
  // Reading moves a password found inside a stored address into the secret store and rewrites the
  // address, so a second read gives the same text.
  EXPECT_EQ(ReadSourceSetting(store), "xdr://old@10.0.0.2:7373");
  EXPECT_EQ(store.ReadString("Source", "Address"), "10.0.0.2:7373");
  EXPECT_EQ(store.ReadSecret(kSourcePasswordSecret), "old");
  EXPECT_EQ(ReadSourceSetting(store), "xdr://old@10.0.0.2:7373");

  // JoinSourcePassword adds the password only to an xdr URL that carries none. A URL that already
  // has one, and a serial source, come back unchanged.
  EXPECT_EQ(JoinSourcePassword("xdr://host", "pw"), "xdr://pw@host");
  EXPECT_EQ(JoinSourcePassword("xdr://a@host", "pw"), "xdr://a@host");
  EXPECT_EQ(JoinSourcePassword("xdr-serial:COM3", "pw"), "xdr-serial:COM3");
}

TEST(SourceSetting, OtherKindsAreNotKeptAndChangeNothing) {
  CMemorySettingsStore store;
  ASSERT_TRUE(WriteSourceSetting(store, "xdr://host"));
  for (const char* source :
       {"capture:demo.capture", "hex:-", "COM1", "xdr-serial:", "xdr://", "rtltcp://", "rtlsdr:", "mpx:-"}) {
    EXPECT_FALSE(WriteSourceSetting(store, source)) << source;
  }
  EXPECT_EQ(ReadSourceSetting(store), "xdr://host");
  // A kind written by hand that is none of ours reads as no choice.
  store.WriteString("Source", "Kind", "radio");
  EXPECT_EQ(ReadSourceSetting(store), "");
}

TEST(SourceSetting, WhatTheSetupSheetAccepts) {
  std::string error;
  // The sheet accepts empty text, a bracketed IPv6 host and a host without a port.
  for (const char* ok :
       {"", "xdr-serial:COM3", "xdr://secret@192.168.1.20:7373", "xdr://[::1]", "rtltcp://sdr.local", "rtlsdr:0"}) {
    EXPECT_TRUE(CheckSourceSetting(ok, error)) << ok << ": " << error;
  }
  // The sheet refuses a bare device path, an empty address and a port that is not a number, and
  // each refusal comes with a message.
  for (const char* bad :
       {"/dev/ttyUSB0", "xdr-serial:", "xdr://host:port", "xdr://", "rtltcp://host:port", "rtlsdr:"}) {
    error.clear();
    EXPECT_FALSE(CheckSourceSetting(bad, error)) << bad;
    EXPECT_FALSE(error.empty()) << bad;
  }
}

}  // namespace
}  // namespace farlo
