-- The texts of the query windows and the condition box: the titles of the
-- common condition sets, the captions of their special entries, the lead
-- of a refused query, and the refusals of a required condition left empty
-- (each a format whose one argument is the condition's caption).

INSERT INTO B_Strlb (Version, stringno, strings) VALUES
    (1, 1008, '查询条件设置'),
    (1, 1229, '日期范围'),
    (1, 1230, '商品查询条件'),
    (1, 1473, '经手人'),
    (1, 2863, '包含已出库'),
    (1, 3046, '查询失败'),
    (1, 3139, '名称和日期'),
    (1, 3354, '往来单位查询条件');

INSERT INTO B_Mesglb (Version, mesgno, messages, mesg_mc) VALUES
    (1, 1004, '请选择%s！', 'LANG_MSG_MESSAGE1004'),
    (1, 2106, '没有符合查询条件的数据。', 'LANG_MSG_MESSAGE2106'),
    (1, 6126, '%s不能为零！', 'LANG_MSG_MESSAGE6126');

-- The captions of the auxiliary unit (column kind 7, as in the stock
-- balance's "库存成本单价(辅助单位)") and of the bill's note (kind 100, the
-- bill finder's 单据备注 condition); each only where its number is free.
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 1407, '辅助单位' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 1407);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 1480, '单据备注' WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 1480);
