-- The function table: every menu entry and every function right.
-- F_idNO is the Fuc_no of the parent entry (1000 for a top-level menu);
-- Caption is what the menu shows ("-" a separator line), ONCLICK the
-- caption the function dispatcher understands; child is the number of
-- sub-entries; VERSION the product letter ("e" the client, "m" a heading
-- that opens nothing); Visible 0 hides the entry; ord orders siblings.
-- Fuc_no2 is a second function number sharing this function's right
-- (0 none); zu_no the page (0..9) of the rights editor; billstyle the bill
-- type a bill-entry function opens (0 none); Help the help topic.
CREATE TABLE B_fuclb (
    Fuc_no    INTEGER      NOT NULL PRIMARY KEY,
    F_idNO    INTEGER      NOT NULL,
    Caption   VARCHAR(60)  NOT NULL,
    ONCLICK   VARCHAR(60)  NOT NULL DEFAULT '',
    child     INTEGER      NOT NULL DEFAULT 0,
    VERSION   VARCHAR(10)  NOT NULL DEFAULT 'e',
    Visible   INTEGER      NOT NULL DEFAULT 1,
    ord       INTEGER      NOT NULL DEFAULT 0,
    Fuc_no2   INTEGER      NOT NULL DEFAULT 0,
    zu_no     INTEGER      NOT NULL DEFAULT 0,
    billstyle INTEGER      NOT NULL DEFAULT 0,
    Help      VARCHAR(200) NOT NULL DEFAULT ''
);

CREATE INDEX B_fuclb_parent ON B_fuclb (F_idNO, ord);
CREATE INDEX B_fuclb_caption ON B_fuclb (Caption);

-- Use counts of the functions per operator (the menu of most used
-- functions reads the ten highest of an operator).
CREATE TABLE B_DQ_fuc (
    zcid   VARCHAR(25) NOT NULL,
    Fuc_no INTEGER     NOT NULL,
    num    INTEGER     NOT NULL DEFAULT 0,
    PRIMARY KEY (zcid, Fuc_no)
);

-- Column captions a user gave to the columns of a grid, by the grid's
-- layout key (Frm_mc): the captions in column order, each followed by
-- "@#*".
CREATE TABLE Xt_colmc (
    Frm_mc    VARCHAR(255)  NOT NULL PRIMARY KEY,
    Col_Value VARCHAR(8000) NOT NULL DEFAULT ''
);
