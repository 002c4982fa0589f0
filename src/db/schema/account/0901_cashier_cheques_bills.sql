-- The cashier's cheque register and bank bills. Money is BIGINT of scale 4.

-- One blank cheque bought from a bank: status 0 not used, 1 in use,
-- 2 written off, 3 void; deled 1 deleted (only an unused cheque). The
-- dates are texts "yyyy-mm-dd hh:mm:ss" (the purchase "yyyy-mm-dd hh-mm-ss").
CREATE TABLE CAR_Jcgl (
    id        {{ID}},
    deled     INTEGER      NOT NULL DEFAULT 0,
    bankid    VARCHAR(50)  NOT NULL,
    Bank_mc   VARCHAR(60)  NOT NULL DEFAULT '',
    jc_sl     VARCHAR(100) NOT NULL,
    b_rq      VARCHAR(19)  NOT NULL,
    b_ren     VARCHAR(100) NOT NULL DEFAULT '',
    jc_lx     INTEGER      NOT NULL DEFAULT 0,
    status    INTEGER      NOT NULL DEFAULT 0,
    u_ren     VARCHAR(100) NOT NULL DEFAULT '',
    u_rq      VARCHAR(19)  NOT NULL DEFAULT '',
    u_qx      BIGINT       NOT NULL DEFAULT 0,
    u_ql      BIGINT       NOT NULL DEFAULT 0,
    gathereid VARCHAR(100) NOT NULL DEFAULT '',
    used      VARCHAR(200) NOT NULL DEFAULT '',
    bank_fcrq VARCHAR(19)  NOT NULL DEFAULT '',
    hxr       VARCHAR(100) NOT NULL DEFAULT ''
);
CREATE INDEX CAR_Jcgl_number ON CAR_Jcgl (bankid, jc_sl);

-- A bank bill: number (unique), partner name, due date "yyyy-mm-dd",
-- amount, note; Finish 1 once completed.
CREATE TABLE CAR_PJGL (
    ID        {{ID}},
    PJGLNO    VARCHAR(25)  NOT NULL UNIQUE,
    ctionname VARCHAR(100) NOT NULL DEFAULT '',
    ToDate    VARCHAR(10)  NOT NULL DEFAULT '',
    Total     BIGINT       NOT NULL DEFAULT 0,
    Finish    INTEGER      NOT NULL DEFAULT 0,
    Memo      VARCHAR(100) NOT NULL DEFAULT ''
);
