-- Receipt types of the receipt (4) and payment (66) bills: the header keeps
-- the chosen DetailNo in sd_lead.TS_type. 1 and 2 take the money into a
-- cash or bank account the user may change, 3 and 4 into the advance
-- account; 1 and 3 are settled against the partner's open bills.
CREATE TABLE Suc_dj_TitleDetailType (
    billstyle  INTEGER      NOT NULL,
    DetailNo   INTEGER      NOT NULL,
    DetailName VARCHAR(40)  NOT NULL DEFAULT '',
    PRIMARY KEY (billstyle, DetailNo)
);

INSERT INTO Suc_dj_TitleDetailType (billstyle, DetailNo, DetailName) VALUES
    (4, 1, '收款并结算'), (4, 2, '收款不结算'), (4, 3, '预收款并结算'), (4, 4, '预收款'),
    (66, 1, '付款并结算'), (66, 2, '付款不结算'), (66, 3, '预付款并结算'), (66, 4, '预付款');

-- The advance accounts the receipt types 3 and 4 take their default account
-- under: key account 40 for receipts, 41 for payments.
INSERT INTO Pz_KMDB (dbxm_no, dbxm_mc, dbxm_mcEn) VALUES (40, '预收账款', 'ADVANCE_RECEIPT_ID');
INSERT INTO Pz_KMDB (dbxm_no, dbxm_mc, dbxm_mcEn) VALUES (41, '预付账款', 'ADVANCE_PAYMENT_ID');
