-- Stock reconciliations ("仓库库存对账"): the named pieces of work that
-- compare each goods' book stock with its warehouse stock in one warehouse.
-- KC_DZ: one reconciliation, covering the bills up to MaxVch (the highest
-- posted bill id when it was made). KC_DZ_zu: the group number a bill has
-- for one goods in one warehouse, Side 'G' a book bill (it moved kc_mx),
-- 'F' a warehouse bill (it moved sw_mx); the book bills of a group and its
-- warehouse bills carry out the same movement. Group numbers belong to the
-- bills, so every reconciliation sees them. KC_DZ_over: the goods marked
-- done in a warehouse for one reconciliation.
CREATE TABLE KC_DZ (
    dcode   {{ID}},
    Date    VARCHAR(10)  NOT NULL DEFAULT '',
    Name    VARCHAR(100) NOT NULL DEFAULT '',
    MaxVch  BIGINT       NOT NULL DEFAULT 0,
    ZDR     VARCHAR(25)  NOT NULL DEFAULT ''
);

CREATE TABLE KC_DZ_zu (
    scid   VARCHAR(50) NOT NULL,
    ccid   VARCHAR(25) NOT NULL,
    Side   VARCHAR(1)  NOT NULL,
    dcode  BIGINT      NOT NULL,
    zu_id  INTEGER     NOT NULL,
    PRIMARY KEY (scid, ccid, Side, dcode)
);

CREATE TABLE KC_DZ_over (
    DZ_id  BIGINT      NOT NULL,
    scid   VARCHAR(50) NOT NULL,
    ccid   VARCHAR(25) NOT NULL,
    PRIMARY KEY (DZ_id, scid, ccid)
);

-- The refusals of the reconciliation list: 2446 a new one without its name
-- or date, 2447 one that does not exist.
INSERT INTO B_Mesglb (Version, mesgno, messages, mesg_mc) SELECT 1, 2446, '请输入库存对账的名称和日期。', 'LANG_MSG_MESSAGE2446'
    WHERE NOT EXISTS (SELECT 1 FROM B_Mesglb WHERE Version = 1 AND mesgno = 2446);
INSERT INTO B_Mesglb (Version, mesgno, messages, mesg_mc) SELECT 1, 2447, '没有这个库存对账，它可能已被删除。', 'LANG_MSG_MESSAGE2447'
    WHERE NOT EXISTS (SELECT 1 FROM B_Mesglb WHERE Version = 1 AND mesgno = 2447);
