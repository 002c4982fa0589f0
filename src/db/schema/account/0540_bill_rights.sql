-- Rights over bills and base records.
--
-- dj_RTS: the custom bill types (billtyle) an operator (zcid) may use.
CREATE TABLE dj_RTS (
    zcid     VARCHAR(25) NOT NULL,
    billtyle INTEGER     NOT NULL,
    PRIMARY KEY (zcid, billtyle)
);

-- B_ETypeRt: the base records an operator may use, by kind letter (C
-- customers, S suppliers, P goods, E employees, K stores, D departments,
-- M projects, J settlement methods, A accounts) and record id. The voucher
-- account check reads the accounts (kind A): an operator may see a voucher
-- only when every account of it has a row; the manager holds every right.
CREATE TABLE B_ETypeRt (
    zcid      VARCHAR(25) NOT NULL,
    RBaseType VARCHAR(1)  NOT NULL,
    RTID      VARCHAR(50) NOT NULL,
    PRIMARY KEY (zcid, RBaseType, RTID)
);
