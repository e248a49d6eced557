#pragma once
// A property-list document to store entries in, with its error at hand; shared by
// the property-list tests and the window-state tests.
#include <gtest/gtest.h>

#include <string>

#include "plist/plist_document.h"

namespace testsupport {

class DocumentTest : public ::testing::Test {
protected:
    plist doc;
    plistDict& root = doc.root();

    // An array node under the root, for the append operations.
    plistDict& array(const char* key = "list")
    {
        root.AddArray(key);
        return *root.child(key);
    }
    void expectNoError() const { EXPECT_FALSE(doc.error) << doc.errorMessage; }
    void expectError(const std::string& message) const
    {
        EXPECT_TRUE(doc.error);
        EXPECT_EQ(doc.errorMessage, message);
    }
};

}  // namespace testsupport
