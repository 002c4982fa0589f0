-- The cashier's books: the cash journal, the bank journal and the bank's
-- statement, one table each with the same columns, and the opening balance
-- of each book. Money is BIGINT of scale 4; dates are texts "yyyy-mm-dd".
-- Period 0 marks an opening outstanding item (a line dated before the
-- cashier start that the other side has not yet recorded). if_Jc is the
-- reconciled state of a bank line (0 open, 3 marked in the reconciliation
-- window and not yet saved, 1 reconciled on JC_RQ); if_zdjc 1 when the
-- match was found automatically.
CREATE TABLE CAR_Cash_RJZ (
    C_rjzid   {{ID}},
    acid      VARCHAR(50)  NOT NULL,
    KH_RQ     VARCHAR(10)  NOT NULL,
    xlh_no    INTEGER      NOT NULL DEFAULT 0,
    Period    INTEGER      NOT NULL DEFAULT 0,
    ZY        VARCHAR(100) NOT NULL DEFAULT '',
    dcode     BIGINT       NOT NULL DEFAULT 0,
    OtheracID VARCHAR(50)  NOT NULL DEFAULT '',
    zcid      VARCHAR(25)  NOT NULL DEFAULT '',
    JF_TTotal BIGINT       NOT NULL DEFAULT 0,
    DF_TTotal BIGINT       NOT NULL DEFAULT 0,
    pzjs_Type VARCHAR(25)  NOT NULL DEFAULT '',
    pzjs_No   VARCHAR(30)  NOT NULL DEFAULT '',
    pzjs_Date VARCHAR(10)  NOT NULL DEFAULT '',
    if_Jc     INTEGER      NOT NULL DEFAULT 0,
    if_zdjc   INTEGER      NOT NULL DEFAULT 0,
    JC_RQ     VARCHAR(10)  NOT NULL DEFAULT ''
);
CREATE INDEX CAR_Cash_RJZ_acid ON CAR_Cash_RJZ (acid, KH_RQ);

CREATE TABLE CAR_Bank_RJZ (
    B_rjzid   {{ID}},
    acid      VARCHAR(50)  NOT NULL,
    KH_RQ     VARCHAR(10)  NOT NULL,
    xlh_no    INTEGER      NOT NULL DEFAULT 0,
    Period    INTEGER      NOT NULL DEFAULT 0,
    ZY        VARCHAR(100) NOT NULL DEFAULT '',
    dcode     BIGINT       NOT NULL DEFAULT 0,
    OtheracID VARCHAR(50)  NOT NULL DEFAULT '',
    zcid      VARCHAR(25)  NOT NULL DEFAULT '',
    JF_TTotal BIGINT       NOT NULL DEFAULT 0,
    DF_TTotal BIGINT       NOT NULL DEFAULT 0,
    pzjs_Type VARCHAR(25)  NOT NULL DEFAULT '',
    pzjs_No   VARCHAR(30)  NOT NULL DEFAULT '',
    pzjs_Date VARCHAR(10)  NOT NULL DEFAULT '',
    if_Jc     INTEGER      NOT NULL DEFAULT 0,
    if_zdjc   INTEGER      NOT NULL DEFAULT 0,
    JC_RQ     VARCHAR(10)  NOT NULL DEFAULT ''
);
CREATE INDEX CAR_Bank_RJZ_acid ON CAR_Bank_RJZ (acid, KH_RQ);

CREATE TABLE CAR_bankjcdj (
    B_jcdjid  {{ID}},
    acid      VARCHAR(50)  NOT NULL,
    KH_RQ     VARCHAR(10)  NOT NULL,
    xlh_no    INTEGER      NOT NULL DEFAULT 0,
    Period    INTEGER      NOT NULL DEFAULT 0,
    ZY        VARCHAR(100) NOT NULL DEFAULT '',
    dcode     BIGINT       NOT NULL DEFAULT 0,
    OtheracID VARCHAR(50)  NOT NULL DEFAULT '',
    zcid      VARCHAR(25)  NOT NULL DEFAULT '',
    JF_TTotal BIGINT       NOT NULL DEFAULT 0,
    DF_TTotal BIGINT       NOT NULL DEFAULT 0,
    pzjs_Type VARCHAR(25)  NOT NULL DEFAULT '',
    pzjs_No   VARCHAR(30)  NOT NULL DEFAULT '',
    pzjs_Date VARCHAR(10)  NOT NULL DEFAULT '',
    if_Jc     INTEGER      NOT NULL DEFAULT 0,
    if_zdjc   INTEGER      NOT NULL DEFAULT 0,
    JC_RQ     VARCHAR(10)  NOT NULL DEFAULT ''
);
CREATE INDEX CAR_bankjcdj_acid ON CAR_bankjcdj (acid, KH_RQ);

-- The opening balance of an account's book: Type 0 cash journal, 1 bank
-- journal, 2 bank statement (the bank's own balance, credit positive).
CREATE TABLE CAR_QC (
    Type    INTEGER     NOT NULL,
    acid    VARCHAR(50) NOT NULL,
    Balance BIGINT      NOT NULL DEFAULT 0,
    PRIMARY KEY (Type, acid)
);
