#pragma once
// CChGoodsDlg: adds or edits one entry of the goods catalogue, a class group or
// a goods (template 918), for the catalogue dialog. In the opening-balance mode
// it also edits one opening layer of a goods in one warehouse and, for a
// first-level class group, that warehouse's tax rate and five account links.
//
//  1. The code segment is typed alone after the parent's prefix and stored as
//     a number ("007" is "7"); no changed code may pass 14 characters, so a
//     group's segment is limited by the longest code below it.
//  2. A new entry starts from the selected entry's name and attributes with
//     the next free segment under the parent.
//  3. Every check runs before anything is kept: the tax rate (0..100), each
//     account (one lowest-level ledger account, not used by a fixed-asset
//     card), and a new stock account (refused while the group has stock rows,
//     or when its account already has voucher lines and is no stock account
//     yet). The account checks, the entry, its links, the stock accounts'
//     in-use marks and the opening layer are one transaction; messages are
//     shown after it.
//  4. A link is written when it carries a tax rate or any account, so a rate
//     alone is kept also without the general ledger.
//  5. With the opening right only (0705) code, name and attributes are read
//     only, and the quantity, unit price and amount of the layer can change.
//  6. A change goes only to what the dialog read: the entry, the group's link
//     in the warehouse and the goods' opening layers are compared by their
//     stores inside the save's transaction (ChSubt.h invariant 7); when
//     another workstation changed or deleted one meanwhile nothing is written,
//     the entry is named and the dialog stays open with what was typed (to
//     copy, or to close). A refused save (SaveRefused) lets the catalogue read
//     its rows again when the dialog ends.
//
// The catalogue sets the public members marked "set before DoModal".

#include "inventory/catalogue/ChSubt.h"
#include "inventory/catalogue/ZwChRecord.h"
#include "inventory/documents/P3Record.h"
#include "ui/QxEdit.h"
#include "ui/QxEditDlg.h"

class CDaoDatabase;

class CChGoodsDlg : public CQxEditDlg {
public:
    static constexpr int kLogModule = 7;
    static constexpr int kCatalogueLog = 1;
    static constexpr int kOpeningLog = 2;
    static constexpr int kAttributes = 10;

    // nEditMode: bit 0 right 0702, bit 1 right 0705. code: modify the entry;
    // new: the selected entry (its values are the template), or a code that does
    // not exist. nLayerOffset: 0 the goods row, k its k-th layer row.
    CChGoodsDlg(CDaoDatabase* pDatabase, int nEditMode, const CString& parentCode, const CString& code, BOOL bNew,
                BOOL bGoods, BOOL bAddLayer, int nLayerOffset, CWnd* pParent = nullptr);

    // Set before DoModal.
    int m_nAttributes = 0;
    BOOL m_bOpeningGoods = FALSE;
    BOOL m_bOpening = FALSE;
    CStringArray m_captions;
    CString m_strWarehouse;

    // After OK: the entry's full code.
    CString GetFullCode() const { return m_strPrefix; }
    // Whether a save was refused while the dialog ran (note 6).
    BOOL SaveRefused() const { return m_bSaveRefused; }

    // Picks account i (0..4) into attribute field i from the ledger's accounts.
    void PickAccount(int i);

    CDaoDatabase* m_pDatabase;
    int m_nEditMode;
    CString m_strParent;
    CString m_strCode;
    BOOL m_bNew;
    BOOL m_bGoods;
    BOOL m_bAddLayer;
    int m_nLayerOffset;
    int m_nLayer = 0;
    int m_nCodeLimit = 14;
    double m_dTax = 0;

    CString m_strSegment;
    CString m_strPrefix;
    CString m_strName;
    CString m_strValues[kAttributes];
    CString m_strQuantity, m_strPrice, m_strAmount, m_strTax;
    CChSubt m_entry;
    CChSubt m_reference;
    // The entry and the opening layers as read (note 6).
    CChSubt m_loaded;
    CP3Array m_shownLayers;
    CZwChRecord m_newLink;
    CZwChRecord m_oldLink;

    CQxEdit m_codeEdit, m_nameEdit, m_taxEdit, m_quantityEdit, m_priceEdit, m_amountEdit;
    CQxEdit m_valueEdits[kAttributes];

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL CanCloseOK() override;
    void OnGoodsEnter();
    void OnQuantityOrAmountLeft();
    void OnPriceLeft();
    void OnAccount0();
    void OnAccount1();
    void OnAccount2();
    void OnAccount3();
    void OnAccount4();
    DECLARE_MESSAGE_MAP()

private:
    bool IsTopOpening() const { return m_strParent.IsEmpty() && m_bOpening; }
    bool HasAccounts() const;
    void CompactLayout();
    // The checks and writes of OK inside one transaction; the refusal and its field when refused.
    bool Store(CString& refusal, unsigned& field);
    BOOL Refuse(const CString& text, unsigned nField);

    BOOL m_bSaveRefused = FALSE;
};
