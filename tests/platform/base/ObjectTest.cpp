/*
 * Tests run-time class information on a small chain, CObject to CShape to CCircle to CDisc, where
 * each step declares more support: type information, creation by class, then serialization. The
 * macros in each class body pair with the IMPLEMENT lines, which name the base class and so build
 * the ancestry the tests walk.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/base/Exception.h"
#include "platform/base/Object.h"

namespace {

class CShape : public CObject {
    DECLARE_DYNAMIC(CShape)
};
class CCircle : public CShape {
    DECLARE_DYNCREATE(CCircle)
public:
    // The initial value shows that CreateObject really ran the constructor.
    int radius = 3;
};
class CDisc : public CCircle {
    DECLARE_SERIAL(CDisc)
};

}  // namespace

// The second argument must be the direct base, as IsKindOf and IsDerivedFrom follow it. The 2
// given for CDisc is the schema read back as m_wSchema.
IMPLEMENT_DYNAMIC(CShape, CObject)
IMPLEMENT_DYNCREATE(CCircle, CShape)
IMPLEMENT_SERIAL(CDisc, CCircle, 2)

TEST(CObject, RuntimeClassesKnowTheirAncestry) {
    CDisc disc;
    CObject* o = &disc;
    EXPECT_EQ(o->GetRuntimeClass(), RUNTIME_CLASS(CDisc));
    EXPECT_STREQ(o->GetRuntimeClass()->m_lpszClassName, "CDisc");
    EXPECT_TRUE(o->IsKindOf(RUNTIME_CLASS(CShape)));
    EXPECT_TRUE(o->IsKindOf(RUNTIME_CLASS(CObject)));
    EXPECT_TRUE(RUNTIME_CLASS(CCircle)->IsDerivedFrom(RUNTIME_CLASS(CShape)));
    EXPECT_FALSE(RUNTIME_CLASS(CShape)->IsDerivedFrom(RUNTIME_CLASS(CCircle)));
    EXPECT_FALSE(RUNTIME_CLASS(CShape)->IsDerivedFrom(nullptr));
    EXPECT_TRUE(disc.IsSerializable());
    EXPECT_EQ(RUNTIME_CLASS(CDisc)->m_wSchema, 2u);

    CCircle circle;
    EXPECT_EQ(DYNAMIC_DOWNCAST(CCircle, static_cast<CObject*>(&disc)), &disc);
    // A wrong type gives null here, and so does a null pointer; STATIC_DOWNCAST throws on the
    // wrong type instead.
    EXPECT_EQ(DYNAMIC_DOWNCAST(CDisc, static_cast<CObject*>(&circle)), nullptr);
    EXPECT_EQ(DYNAMIC_DOWNCAST(CDisc, static_cast<CObject*>(nullptr)), nullptr);
    EXPECT_THROW(STATIC_DOWNCAST(CDisc, static_cast<CObject*>(&circle)), CInvalidArgException);
}

TEST(CObject, DynamicCreationByClassOrName) {
    std::unique_ptr<CObject> made(RUNTIME_CLASS(CCircle)->CreateObject());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetRuntimeClass(), RUNTIME_CLASS(CCircle));
    EXPECT_EQ(static_cast<CCircle*>(made.get())->radius, 3);

    EXPECT_EQ(CRuntimeClass::FromName("CDisc"), RUNTIME_CLASS(CDisc));
    EXPECT_EQ(CRuntimeClass::FromName("CObject"), RUNTIME_CLASS(CObject));
    // Names are matched with case.
    EXPECT_EQ(CRuntimeClass::FromName("cdisc"), nullptr);
    EXPECT_EQ(CRuntimeClass::FromName("CNoSuchClass"), nullptr);
    EXPECT_EQ(CRuntimeClass::FromName(nullptr), nullptr);
    // The caller owns the created object, hence the unique_ptr.
    std::unique_ptr<CObject> byName(CRuntimeClass::CreateObject("CDisc"));
    ASSERT_NE(byName, nullptr);
    EXPECT_TRUE(byName->IsKindOf(RUNTIME_CLASS(CDisc)));
    // Classes without dynamic creation, or unknown names, give null.
    EXPECT_EQ(CRuntimeClass::CreateObject("CShape"), nullptr);
    EXPECT_EQ(CRuntimeClass::CreateObject("CNoSuchClass"), nullptr);
}
