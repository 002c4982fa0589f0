-- The account books' saved schemes: the query conditions of a book's
-- condition dialog (MB_mc the book code, e.g. "MXZ") and the summary
-- options ('ZY'), per operator (zcid) and name; L_YH '1' on the scheme
-- the operator last confirmed for that kind.
CREATE TABLE Pz_cwzb (
    Rec         {{ID}},
    zcid        VARCHAR(25)  NOT NULL DEFAULT '',
    MB_mc       VARCHAR(20)  NOT NULL DEFAULT '',
    ZB_mc       VARCHAR(50)  NOT NULL DEFAULT '',
    Condition01 VARCHAR(255) NOT NULL DEFAULT '',
    Condition02 VARCHAR(255) NOT NULL DEFAULT '',
    Condition03 VARCHAR(255) NOT NULL DEFAULT '',
    Condition04 VARCHAR(255) NOT NULL DEFAULT '',
    Condition05 VARCHAR(255) NOT NULL DEFAULT '',
    Condition06 VARCHAR(255) NOT NULL DEFAULT '',
    Condition07 VARCHAR(255) NOT NULL DEFAULT '',
    Condition08 VARCHAR(255) NOT NULL DEFAULT '',
    Condition09 VARCHAR(255) NOT NULL DEFAULT '',
    Condition10 VARCHAR(255) NOT NULL DEFAULT '',
    Condition11 VARCHAR(255) NOT NULL DEFAULT '',
    Condition12 VARCHAR(255) NOT NULL DEFAULT '',
    Condition13 VARCHAR(255) NOT NULL DEFAULT '',
    Condition14 VARCHAR(255) NOT NULL DEFAULT '',
    Condition15 VARCHAR(255) NOT NULL DEFAULT '',
    Condition16 VARCHAR(255) NOT NULL DEFAULT '',
    Condition17 VARCHAR(255) NOT NULL DEFAULT '',
    Condition18 VARCHAR(255) NOT NULL DEFAULT '',
    Condition19 VARCHAR(255) NOT NULL DEFAULT '',
    Condition20 VARCHAR(255) NOT NULL DEFAULT '',
    L_YH        VARCHAR(1)   NOT NULL DEFAULT '0'
);

CREATE UNIQUE INDEX Pz_cwzb_name ON Pz_cwzb (zcid, MB_mc, ZB_mc);

-- The custom line items are named "自定义项1" .. "自定义项16" until the
-- set-up renames them.
INSERT INTO Pz_zdyationxm (ItemId, ItemName) VALUES
    (1, '自定义项1'), (2, '自定义项2'), (3, '自定义项3'), (4, '自定义项4'),
    (5, '自定义项5'), (6, '自定义项6'), (7, '自定义项7'), (8, '自定义项8'),
    (9, '自定义项9'), (10, '自定义项10'), (11, '自定义项11'), (12, '自定义项12'),
    (13, '自定义项13'), (14, '自定义项14'), (15, '自定义项15'), (16, '自定义项16');

-- The print settings of an account's book ("PZ_ationprint"): the brought-
-- and carried-forward rows with or without totals, a new page each month,
-- the whole year, rows per page and the pages printed so far.
CREATE TABLE Pz_ationprint (
    AcID         VARCHAR(50) NOT NULL PRIMARY KEY,
    dy_BPage     INTEGER     NOT NULL DEFAULT 0,
    dy_NPage     INTEGER     NOT NULL DEFAULT 0,
    dy_BTotal    INTEGER     NOT NULL DEFAULT 0,
    dy_NTotal    INTEGER     NOT NULL DEFAULT 0,
    dy_newpage   INTEGER     NOT NULL DEFAULT 1,
    dy_Qn        INTEGER     NOT NULL DEFAULT 0,
    dy_Rowcount  INTEGER     NOT NULL DEFAULT 80,
    dy_pagecount INTEGER     NOT NULL DEFAULT 0
);

-- The operators' multi-column ledger definitions: one per operator and
-- index account, named; their columns in display order (SortNo). Columns
-- of NdxID 0 are an operator's proposed columns of a definition not saved
-- yet.
CREATE TABLE ASONCOLNDX (
    ORDERID {{ID}},
    Op_ID   VARCHAR(25) NOT NULL DEFAULT '',
    dataid  VARCHAR(50) NOT NULL DEFAULT '',
    wh_mc   VARCHAR(66) NOT NULL DEFAULT ''
);

CREATE UNIQUE INDEX ASONCOLNDX_account ON ASONCOLNDX (Op_ID, dataid);

CREATE TABLE ASONCOL (
    ORDERID {{ID}},
    NdxID   INTEGER     NOT NULL DEFAULT 0,
    Op_ID   VARCHAR(25) NOT NULL DEFAULT '',
    dataid  VARCHAR(50) NOT NULL DEFAULT '',
    wh_mc   VARCHAR(66) NOT NULL DEFAULT '',
    SortNo  INTEGER     NOT NULL DEFAULT 0
);

CREATE INDEX ASONCOL_definition ON ASONCOL (Op_ID, NdxID, SortNo);
