// The payroll record arrays in archives (field by field, damaged archives
// refused) and the list entries of formats and departments.
#include <gtest/gtest.h>

#include <string>

#include "payroll/GzColRecord.h"
#include "payroll/GzDwRecord.h"
#include "payroll/GzFmtRecord.h"
#include "payroll/GzMenRecord.h"
#include "payroll/GzValRecord.h"
#include "payroll/PayrollFixture.h"
#include "platform/base/Archive.h"
#include "platform/base/Exception.h"
#include "platform/base/MemFile.h"

namespace {

// Returns the bytes that Serialize writes. The inner scope ends the archive before the file is
// read, because a storing CArchive buffers its output and writes out the rest when it closes.
template <class A>
std::string Store(A& records) {
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        records.Serialize(ar);
    }
    return file.Data();
}

// An exception from Serialize passes through to the caller, whose array then shows what a failed
// load leaves behind.
template <class A>
void Load(const std::string& bytes, A& records) {
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    records.Serialize(ar);
}

// Format 2 and COPY 1 are the same for every item; the arguments vary what the round trip has to
// tell apart.
CGzColRecord Item(const char* number, const char* name, const CString& formula, int text) {
    CGzColRecord r;
    r.KNO = number;
    r.NA = name;
    r.FMT = "2";
    r.FLA = formula;
    r.COPY = "1";
    r.bStr = text;
    return r;
}

TEST(PayrollRecordArchive, EveryFieldComesBack) {
    CGzFmtRecordArray formats;
    CGzFmtRecord format;
    format.KNO = "1";
    format.NA = "管理";
    formats.Add(format);
    // The count, then each text with its length: the records' own bytes never reach the archive.
    EXPECT_EQ(Store(formats), std::string("\x01\x00\x01" "1\x04管理", 9));
    // A record with its default values must survive too, next to a filled one.
    formats.Add(CGzFmtRecord());
    CGzFmtRecordArray formatsBack;
    Load(Store(formats), formatsBack);
    ASSERT_EQ(formatsBack.GetSize(), 2);
    EXPECT_EQ(formatsBack[0], formats[0]);
    EXPECT_EQ(formatsBack[1], formats[1]);

    // A formula longer than 255 bytes takes the long length form.
    CGzColRecordArray items;
    items.Add(Item("01", "基本工资", CString('9', 300), 0));
    // This item follows the 300-byte formula, so it reads back correctly only if the long text was
    // consumed to its exact end.
    items.Add(Item("02", "备注", "", 1));
    CGzColRecordArray itemsBack;
    Load(Store(items), itemsBack);
    ASSERT_EQ(itemsBack.GetSize(), 2);
    EXPECT_EQ(itemsBack[0], items[0]);
    EXPECT_EQ(itemsBack[1], items[1]);

    CGzDwRecordArray departments;
    CGzDwRecord department;
    department.KNO = "01";
    department.NA = "办公室";
    departments.Add(department);
    CGzDwRecordArray departmentsBack;
    Load(Store(departments), departmentsBack);
    ASSERT_EQ(departmentsBack.GetSize(), 1);
    EXPECT_EQ(departmentsBack[0], department);

    CGzMenRecordArray employees;
    CGzMenRecord employee;
    employee.KNO = "0012";
    employee.DW = "01";
    employee.Fmt = "1";
    employee.NA = "张三";
    employee.BANK = "6222 0000";
    employee.TT = "05";
    employees.Add(employee);
    CGzMenRecordArray employeesBack;
    Load(Store(employees), employeesBack);
    ASSERT_EQ(employeesBack.GetSize(), 1);
    EXPECT_EQ(employeesBack[0], employee);

    CGzValRecordArray values;
    CGzValRecord value;
    value.KNO = "0012";
    value.DW = "01";
    value.COL = 96;
    // The comparison below is exact, so the amount has to come back as the same double, without
    // rounding through text.
    value.My = -1234567.891;
    value.Sy = "甲";
    values.Add(value);
    CGzValRecordArray valuesBack;
    Load(Store(values), valuesBack);
    ASSERT_EQ(valuesBack.GetSize(), 1);
    EXPECT_EQ(valuesBack[0].KNO, value.KNO);
    EXPECT_EQ(valuesBack[0].DW, value.DW);
    EXPECT_EQ(valuesBack[0].COL, 96);
    EXPECT_EQ(valuesBack[0].My, value.My);
    EXPECT_EQ(valuesBack[0].Sy, value.Sy);
}

TEST(PayrollRecordArchive, LoadingReplacesTheRecordsAndArrivesAsAnObject) {
    CGzDwRecordArray departments;
    CGzDwRecord department;
    department.KNO = "02";
    department.NA = "车间";
    departments.Add(department);
    const std::string bytes = Store(departments);
    // The bytes hold one record and the array now holds two. Loading must give 1; appending would
    // give 3.
    departments.Add(department);
    Load(bytes, departments);
    EXPECT_EQ(departments.GetSize(), 1);

    // Written as an object, the array comes back as one of its own class.
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        // Going through CObject makes the archive store the class along with the contents, so that
        // the reader can create the right type by itself.
        ar << static_cast<const CObject*>(&departments);
    }
    CMemFile in(file.Data().data(), static_cast<UINT>(file.GetLength()));
    CArchive ar(&in, CArchive::load);
    CObject* read = nullptr;
    ar >> read;
    auto* back = dynamic_cast<CGzDwRecordArray*>(read);
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->GetSize(), 1);
    EXPECT_EQ((*back)[0], department);
    // The archive created this object while reading, and the test owns it from then on.
    delete read;
}

TEST(PayrollRecordArchive, ADamagedArchiveIsRefusedAndLeavesNoRecords) {
    CGzValRecordArray values;
    values.Add(CGzValRecord());
    values.Add(CGzValRecord());
    const std::string whole = Store(values);
    // The first case announces 2147483647 records: FF FF says that a four-byte count follows, and
    // FF FF FF 7F is that count, low byte first. The second cuts into the last of two records, so
    // the first has been read intact when the load fails and must be dropped as well.
    const struct {
        const char* what;
        std::string bytes;
    } damaged[] = {
        {"a count past the end", std::string("\xFF\xFF\xFF\xFF\xFF\x7F", 6)},
        {"a record cut short", whole.substr(0, whole.size() - 3)},
        {"nothing", std::string()},
    };
    for (const auto& d : damaged) {
        CGzValRecordArray read;
        // A record present beforehand shows that a refused load clears the old contents too, even
        // when there are no bytes to read.
        read.Add(CGzValRecord());
        EXPECT_THROW(Load(d.bytes, read), CArchiveException) << d.what;
        EXPECT_EQ(read.GetSize(), 0) << d.what;
    }
}

class PayrollComboTextsTest : public payrolltest::PayrollFixture {
protected:
    void SetUp() override {
        // The fixture's own set-up comes first, since MakePayroll works on what it prepares.
        PayrollFixture::SetUp();
        MakePayroll();
    }
};

TEST_F(PayrollComboTextsTest, EntriesInCodeOrderReplaceTheList) {
    CStringArray texts;
    texts.Add("旧");
    // An empty table still clears the list, and the return value is the number of entries.
    EXPECT_EQ(CGzFmtRecord::ComboTexts(&db, texts), 0);
    EXPECT_EQ(texts.GetSize(), 0);
    // Rows go in out of code order, so the sorted result cannot come from the order of insertion.
    for (const char* row : {"('2','生产')", "('1','管理')"}) db.Execute(CString("Insert Into GzFmt(KNO,NA) Values") + row);
    for (const char* row : {"('02','车间')", "('01','办公室')", "('10','')"})
        db.Execute(CString("Insert Into GzDw(KNO,NA) Values") + row);
    texts.Add("旧");
    ASSERT_EQ(CGzFmtRecord::ComboTexts(&db, texts), 2);
    ASSERT_EQ(texts.GetSize(), 2);
    // Format entries have a space between code and name; department entries below join the two
    // directly.
    EXPECT_EQ(texts[0], CString("1 管理"));
    EXPECT_EQ(texts[1], CString("2 生产"));
    // The list still holds the two formats, so a size of 3 rather than 5 shows that they were
    // replaced.
    ASSERT_EQ(CGzDwRecord::ComboTexts(&db, texts), 3);
    ASSERT_EQ(texts.GetSize(), 3);
    EXPECT_EQ(texts[0], CString("01办公室"));
    EXPECT_EQ(texts[1], CString("02车间"));
    // A department with an empty name is listed by its code alone.
    EXPECT_EQ(texts[2], CString("10"));
}

}  // namespace
