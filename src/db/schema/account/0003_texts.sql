-- Numbered texts of the account set, one row per text version and number.
-- B_Strlb: the text library (captions and labels, numbers below 20000);
-- str_mc is the optional name a text can also be found by.
CREATE TABLE B_Strlb (
    Version  INTEGER       NOT NULL DEFAULT 1,
    stringno INTEGER       NOT NULL,
    strings  VARCHAR(500)  NOT NULL DEFAULT '',
    str_mc   VARCHAR(60),
    PRIMARY KEY (Version, stringno)
);

CREATE INDEX B_Strlb_name ON B_Strlb (str_mc);

-- B_Mesglb: the messages by number; a procedure's negative return code
-- is shown as the message of its absolute value. mesg_mc is the name a
-- message can be found by ("LANG_MSG_MESSAGE" followed by its number).
CREATE TABLE B_Mesglb (
    Version  INTEGER       NOT NULL DEFAULT 1,
    mesgno   INTEGER       NOT NULL,
    messages VARCHAR(1000) NOT NULL DEFAULT '',
    mesg_mc  VARCHAR(60),
    PRIMARY KEY (Version, mesgno)
);

CREATE INDEX B_Mesglb_name ON B_Mesglb (mesg_mc);

-- Xb_btnlx: the standard button kinds 1..137 of the windows' tool bars:
-- caption, the text-library number the caption comes from (0 for a fixed
-- caption), picture index (-1 none), accelerator letter and shortcut text.
CREATE TABLE Xb_btnlx (
    Version    INTEGER     NOT NULL DEFAULT 1,
    tag        INTEGER     NOT NULL,
    dis_fsName VARCHAR(40) NOT NULL DEFAULT '',
    StringNo   INTEGER     NOT NULL DEFAULT 0,
    ImageIndex INTEGER     NOT NULL DEFAULT -1,
    RJ         VARCHAR(10) NOT NULL DEFAULT '',
    KJFS       VARCHAR(20) NOT NULL DEFAULT '',
    PRIMARY KEY (Version, tag)
);

-- Xb_sjlx: the data types (condition slots 0..148 of the query windows):
-- the caption shown in condition texts and the stored-procedure parameter
-- name under which a slot's value travels.
CREATE TABLE Xb_sjlx (
    Version    INTEGER     NOT NULL DEFAULT 1,
    tag        INTEGER     NOT NULL,
    dis_fsName VARCHAR(40) NOT NULL DEFAULT '',
    ParamName  VARCHAR(40) NOT NULL DEFAULT '',
    PRIMARY KEY (Version, tag)
);
